/*
 * Supports the crew timesheet tests. One function builds the bulk-write payload, one reads the
 * employees that a write's answer left out, and one posts several /run requests together and
 * collects their JSON answers in request order.
 */
#include "crew_writes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <algorithm>

QJsonObject crewTimesheetWrite(const QStringList &employeeIds, qint64 date, qint64 dayStart, qint64 dayEnd)
{
    QJsonArray items;
    for (const QString &id : employeeIds)
        items.append(QJsonObject{{"_from", id}, {"hourly_wage", 100}, {"value", 800}, {"currency", "TRY"}});
    const QJsonObject record{{"_to", "accounts/claims"},     {"currency", "TRY"},
                             {"tags", QJsonArray{"tallet"}}, {"project_link_id", "projects/okul"},
                             {"start_time", "08:00"},        {"end_time", "17:00"}};
    return {{"collection", "ledger"},
            {"record", record},
            {"date", QJsonArray{date}},
            {"days", QJsonArray{QJsonArray{dayStart, dayEnd}}},
            {"_employees", items}};
}

QStringList leftOutOf(const QJsonObject &answer)
{
    QStringList ids;
    for (const QJsonValue &left : answer.value("left_out").toArray())
        ids.append(left.toObject().value("_from").toString());
    return ids;
}

QList<QJsonObject> runAtOnce(const QList<RunRequest> &requests, int timeoutMs)
{
    QNetworkAccessManager network;
    QList<QNetworkReply *> replies;
    for (const RunRequest &run : requests) {
        // Resolving an absolute path replaces any path of the base URL with /run.
        QNetworkRequest request(run.base.resolved(QUrl(QStringLiteral("/run"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", run.token);
        replies.append(
            network.post(request, QJsonDocument(QJsonObject{{"action", run.action}, {"data", run.data}})
                                      .toJson(QJsonDocument::Compact)));
    }
    // Waits until every reply has finished or timeoutMs has passed; qWaitFor keeps the event loop
    // running, so the replies can progress.
    QTest::qWaitFor([&] { return std::ranges::all_of(replies, &QNetworkReply::isFinished); }, timeoutMs);
    QList<QJsonObject> answers;
    for (QNetworkReply *reply : std::as_const(replies)) {
        // A reply that has not finished, or a body that is not a JSON object, gives an empty
        // object.
        answers.append(reply->isFinished() ? QJsonDocument::fromJson(reply->readAll()).object()
                                           : QJsonObject());
        // Each reply is deleted here, since the local manager does not outlive this function.
        delete reply;
    }
    return answers;
}

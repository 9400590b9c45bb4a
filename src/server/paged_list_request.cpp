/*
 * Follows a list request page by page: runWithFirstPage creates a shared Paging record,
 * requestPage sends an action through server().run, and readPage parses each reply, appends its
 * records and either finishes or asks for "cursor.next" with the page's cursor. Each pending
 * callback holds the Paging through its shared pointer, so it lives until the last reply is
 * handled. Failures end the RequestCall through fail or reject. The first page's members other
 * than its records are kept for the final callback.
 */
#include "server/paged_list_request.h"

#include "server/server.h"

#include <optional>

namespace PagedListRequest {
namespace {

// records grows across pages; firstPage is set once, from the first page that carries no error.
struct Paging
{
    std::shared_ptr<RequestCall> call;
    QObject *context;
    PageLocation location;
    PagesCallback onSuccess;
    QJsonArray records;
    std::optional<QJsonObject> firstPage;
};

void requestPage(const std::shared_ptr<Paging> &paging, const QString &action, const QJsonObject &data);

bool isNoError(const QJsonValue &error)
{
    // Missing, null and false count as no error; any other value, true or a text included, is an
    // error.
    return error.isUndefined() || error.isNull() || error == QJsonValue(false);
}

void readPage(const std::shared_ptr<Paging> &paging, const RunResult &result)
{
    // A reply that cannot be parsed fails the call without a message of its own.
    const std::optional<QJsonObject> reply = parseResponse(result);
    if (!reply) {
        paging->call->fail();
        return;
    }
    QJsonObject page = *reply;
    if (paging->location == PageLocation::insideData) {
        const QJsonValue data = reply->value(QLatin1String("data"));
        // A missing or null data member fails the call; a present one that is not an object is
        // rejected with a message.
        if (data.isUndefined() || data.isNull()) {
            paging->call->fail();
            return;
        }
        if (!data.isObject())
            return paging->call->reject(QStringLiteral("sorgu yanıtının \"data\" üyesi bir nesne değil"));
        page = data.toObject();
    }

    const QJsonValue error = page.value(QLatin1String("error"));
    if (!isNoError(error)) {
        // "not_found" on any page ends with an empty list and an empty first page, dropping
        // records gathered from earlier pages.
        if (error == QJsonValue(QLatin1String("not_found"))) {
            paging->onSuccess(QJsonArray(), {});
        } else {
            RequestReport::showErrorReply(error);
            paging->call->fail();
        }
        return;
    }

    // take removes the records, so the stored first page holds only the other members.
    const QJsonValue pageRecords = page.take(QLatin1String("result"));
    if (!paging->firstPage)
        paging->firstPage = page;
    if (!pageRecords.isUndefined() && !pageRecords.isNull()) {
        if (!pageRecords.isArray())
            return paging->call->reject(QStringLiteral("sayfanın \"result\" üyesi bir liste değil"));
        for (const QJsonValue &record : pageRecords.toArray())
            paging->records.append(record);
    }

    // Only a literal true continues; a missing, false or text hasMore ends the paging with the
    // records gathered so far.
    if (page.value(QLatin1String("hasMore")) != QJsonValue(true)) {
        paging->onSuccess(paging->records, *paging->firstPage);
        return;
    }
    const QJsonValue cursor = page.value(QLatin1String("id"));
    if (cursor.isUndefined() || cursor.isNull())
        return paging->call->reject(QStringLiteral("devamı olan sayfanın imleci yok"));
    // The next request carries only the cursor and hasMore, not the first action's data.
    requestPage(paging, QStringLiteral("cursor.next"),
                QJsonObject{{QStringLiteral("id"), cursor}, {QStringLiteral("hasMore"), true}});
}

void requestPage(const std::shared_ptr<Paging> &paging, const QString &action, const QJsonObject &data)
{
    server().run(paging->context, action, data, [paging](const RunResult &result) {
        paging->call->guard([&] { readPage(paging, result); });
    });
}

} // namespace

QFuture<void> run(QObject *context, const QString &firstAction, const QJsonObject &data,
                  PageLocation location, ErrorCallback onError, ListCallback onSuccess)
{
    return runWithFirstPage(context, firstAction, data, location, std::move(onError),
                            [onSuccess = std::move(onSuccess)](const QJsonArray &records,
                                                               const QJsonObject &) { onSuccess(records); });
}

QFuture<void> runWithFirstPage(QObject *context, const QString &firstAction, const QJsonObject &data,
                               PageLocation location, ErrorCallback onError, PagesCallback onSuccess)
{
    auto paging = std::make_shared<Paging>(
        Paging{RequestCall::start(std::move(onError)), context, location, std::move(onSuccess), {}, {}});
    requestPage(paging, firstAction, data);
    return paging->call->future();
}

QFuture<void> runWithTextMembers(QObject *context, const QString &firstAction, const QJsonObject &data,
                                 ErrorCallback onError, ListCallback onSuccess)
{
    for (auto it = data.begin(); it != data.end(); ++it) {
        // A non-text member rejects before any request is sent, through a RequestCall started only
        // to carry the error.
        if (!it.value().isString()) {
            auto call = RequestCall::start(std::move(onError));
            call->reject(QStringLiteral("istek verisinin her üyesi metin olmalı"));
            return call->future();
        }
    }
    // These requests always read their pages at the reply's top level.
    return run(context, firstAction, data, PageLocation::topLevel, std::move(onError), std::move(onSuccess));
}

} // namespace PagedListRequest

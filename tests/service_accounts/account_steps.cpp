/*
 * Wraps the client and socket calls the account tests make so that each reply body, list answer
 * and pushed frame is appended to one process-wide list, which seen() hands out for a later check.
 * The other helpers go through call(), so their traffic is kept too. A registration code is read
 * back from the outbox in the service's data directory, and only after the SMS action answers
 * "true".
 */
#include "account_steps.h"

#include "outbox_reader.h"
#include "test_service.h"
#include "test_socket.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace AccountSteps {

namespace {

// A function-local static, so the list is built on first use and outlives each test object; it
// only grows, in call order.
QList<QByteArray> &kept()
{
    static QList<QByteArray> all;
    return all;
}

} // namespace

TestClient::Reply call(TestClient &client, const QString &action, const QJsonObject &data)
{
    TestClient::Reply reply = client.run(action, data);
    kept() << reply.body;
    return reply;
}

QJsonArray listAll(TestClient &client, const QString &action, const QJsonObject &data)
{
    const QJsonArray records = client.listAll(action, data);
    kept() << QJsonDocument(records).toJson();
    return records;
}

QString nextFrame(TestSocket &socket, int timeoutMs)
{
    const QString frame = socket.next(timeoutMs);
    kept() << frame.toUtf8();
    return frame;
}

const QList<QByteArray> &seen()
{
    return kept();
}

QString requestRegistrationCode(TestService &service, TestClient &client, const QString &phone)
{
    // A random number below 10000, padded with zeros to four digits, so 7 becomes "0007".
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
    const TestClient::Reply reply = call(client, QStringLiteral("send_unsecure_sms"),
                                         {{"phone", phone}, {"message", RegistrationText + code}});
    // Any reply but the bare "true" means no message went out, so there is no code to read and an
    // empty string is answered.
    if (reply.body != "true")
        return {};
    return OutboxReader(service.dataDir()).codeSentTo(phone, 4);
}

Manager registerCompany(TestService &service, const QString &email, const QString &phone)
{
    const std::optional<Manager> manager = RegisteredCompany::create(service, email, phone);
    // qFail records the failure but does not leave this function, so value_or hands back a default
    // Manager whose fields are empty.
    if (!manager)
        QTest::qFail("registration failed", __FILE__, __LINE__);
    return manager.value_or(Manager());
}

QString userClaim(const QByteArray &token)
{
    // A token must have exactly three dot-separated parts; the middle one is decoded as base64url
    // JSON and its "user" member answered. Any other shape gives an empty string.
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return {};
    const QByteArray payload = QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object().value("user").toString();
}

QJsonObject createLogin(TestClient &managerClient, const QJsonObject &login)
{
    const TestClient::Reply reply =
        call(managerClient, QStringLiteral("record.new"), {{"collection", "login"}, {"record", login}});
    return reply.object();
}

} // namespace AccountSteps

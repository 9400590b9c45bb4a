/*
 * Registers a company end to end through a TestClient: it asks the service to send the
 * registration SMS with a random four-digit code, reads that code back from the outbox in the
 * service's data directory, then sends it with the manager's details to "domain.register". The
 * manager's user id is taken from the middle segment of the returned token, decoded as base64url
 * JSON.
 */
#include "registered_company.h"

#include "outbox_reader.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

std::optional<RegisteredCompany> RegisteredCompany::create(TestService &service, const QString &email,
                                                           const QString &phone, const QString &password)
{
    TestClient client(service.url());
    // A number from 0 to 9999 padded to four digits, so 42 becomes "0042"; it is appended to the
    // registration text, and the outbox is then searched for a four-digit code.
    const QString sent =
        QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
    const TestClient::Reply sms = client.run(QStringLiteral("send_unsecure_sms"),
                                             {{"phone", phone}, {"message", RegistrationText + sent}});
    const QString code = OutboxReader(service.dataDir()).codeSentTo(phone, 4);
    const TestClient::Reply reply =
        client.run(QStringLiteral("domain.register"), {{"fullname", "Ayşe Yılmaz"},
                                                       {"phone", phone},
                                                       {"email", email},
                                                       {"password", password},
                                                       {"app", "corvana"},
                                                       {"code", code}});
    const QJsonObject answer = reply.object();
    // Both replies are checked only after both calls, so a failed SMS still reaches
    // "domain.register"; the SMS call must answer exactly "true".
    if (sms.body != "true" || !answer.value("token").isString()) {
        qWarning("registration failed: %s %s", sms.body.constData(), reply.body.constData());
        return std::nullopt;
    }
    const QByteArray token = answer.value("token").toString().toUtf8();
    // A token "a.b.c" gives segment "b"; a token without a dot gives an empty payload and so an
    // empty userId.
    const QByteArray payload =
        QByteArray::fromBase64(token.split('.').value(1), QByteArray::Base64UrlEncoding);
    const QString userId = QJsonDocument::fromJson(payload).object().value("user").toString();
    return RegisteredCompany{answer.value("domain").toString(), userId, token, email, phone, password};
}

/*
 * Drives a recipient's one-time code flow with raw HTTP posts from chosen loopback addresses, so
 * the service sees each address as a separate client. send wraps an action and its data in one
 * envelope and reduces the reply to a short answer. ask and type choose the registration or reset
 * actions by m_reset. newestCode reads codes from the outbox that useOutbox switches on. signIn
 * stores a device proof per address, which later reset sends from that address carry.
 */
#include "code_askers.h"

#include "config.h"
#include "outbox_reader.h"
#include "raw_connection.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonDocument>

void CodeAskers::useOutbox(Config &config)
{
    config.outbox = true;
}

CodeAskers::CodeAskers(TestService &service, const RegisteredCompany &company, bool reset)
    : m_service(service), m_company(company), m_reset(reset)
{}

QJsonObject CodeAskers::send(const QHostAddress &from, const QString &action, QJsonObject data,
                             QString *answer) const
{
    // The proof is attached only for resets and only from an address that signed in; registration
    // sends never carry it.
    if (const QString proof = m_proofs.value(from.toString()); !proof.isEmpty() && m_reset)
        data.insert("device", proof);
    RawConnection connection(m_service.url(), from);
    connection.post(
        QJsonDocument(QJsonObject{{"action", action}, {"data", data}}).toJson(QJsonDocument::Compact));
    // The answer is "ok" when the body is the bare word true or the object holds a token.
    // Otherwise it is the error text up to its first '|', so "code_locked|x" gives "code_locked".
    // A body that does not parse gives an empty object and an empty answer.
    const QByteArray body = RawConnection::bodyOf(connection.reply());
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    *answer = body == "true" || reply.contains("token") ? QStringLiteral("ok")
                                                        : reply["error"].toString().section(u'|', 0, 0);
    return reply;
}

QString CodeAskers::ask(const QHostAddress &from, const QString &way)
{
    QString answer;
    if (!m_reset) {
        send(from, QStringLiteral("send_unsecure_sms"),
             {{"phone", m_phone}, {"message", RegisteredCompany::RegistrationText + "1234"}}, &answer);
    } else if (way == u"phone") {
        // The SMS way takes only the text body from the company's reset request and names the
        // phone with type "phone".
        QJsonObject data = m_company.resetRequest();
        send(from, QStringLiteral("domain.forgot_password"),
             {{"phone", m_company.phone}, {"type", "phone"}, {"sms_text", data["text_body"]}}, &answer);
    } else {
        send(from, QStringLiteral("domain.forgot_password"), m_company.resetRequest(), &answer);
    }
    return answer;
}

QString CodeAskers::type(const QHostAddress &from, const QString &code)
{
    QString answer;
    if (m_reset)
        send(from, QStringLiteral("domain.reset_password"),
             {{"type", "email"}, {"code", code}, {"email", m_company.email}, {"new_password", "yeni-parola"}},
             &answer);
    else
        send(from, QStringLiteral("domain.register"),
             {{"fullname", "Ali Veli"},
              {"phone", m_phone},
              {"email", QStringLiteral("sahip%1@example.com").arg(m_phone.right(5))},
              {"password", "parola-1"},
              {"code", code}},
             &answer);
    return answer;
}

QString CodeAskers::newestCode() const
{
    // Reset codes are six digits and registration codes four, so the outbox is read for codes of
    // that length.
    return OutboxReader(m_service.dataDir()).codeSentTo(recipient(), m_reset ? 6 : 4);
}

QString CodeAskers::wrongCode() const
{
    const QString newest = newestCode();
    const QString zeros = QString(m_reset ? 6 : 4, u'0');
    // The result is all zeros unless that is the newest code, then all ones: with a newest of 0000
    // the wrong code is 1111.
    return newest == zeros ? QString(zeros.size(), u'1') : zeros;
}

bool CodeAskers::signIn(const QHostAddress &from, const QString &password)
{
    QString answer;
    const QJsonObject reply =
        send(from, QStringLiteral("domain.login"),
             {{"user", m_company.email}, {"password", password.isEmpty() ? m_company.password : password}},
             &answer);
    if (answer != u"ok")
        return false;
    // The device proof is kept under the address string and replaces any earlier one from that
    // address.
    m_proofs.insert(from.toString(), reply["device"].toString());
    return true;
}

bool CodeAskers::signedIn(const QByteArray &token) const
{
    TestClient client(m_service.url(), token);
    // Any answer but unauthorized counts as signed in, so other errors still read as true.
    return client.run(QStringLiteral("collection.list"), {{"collection", "task"}}).errorCode() !=
           u"unauthorized";
}

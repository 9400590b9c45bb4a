#pragma once

#include "registered_company.h"

#include <QHash>
#include <QHostAddress>
#include <QString>

struct Config;
class TestService;

// Askers for one recipient's codes from chosen loopback addresses: a company's resets (by e-mail,
// or by SMS when asked so) or a phone number's registration. Answers are "ok" (true, or a token)
// or the error code. An address that signed in as the manager sends its device proof with the
// resets it asks for and types.
class CodeAskers
{
public:
    static inline const QString Phone = QStringLiteral("+905321112233");
    static void useOutbox(Config &config);

    CodeAskers(TestService &service, const RegisteredCompany &company, bool reset);

    // The address or number the codes go to when asked without a way.
    QString recipient() const { return m_reset ? m_company.email : m_phone; }
    // Registration codes go to phone from now on.
    void usePhone(const QString &phone) { m_phone = phone; }
    // Asks for a code; way ("email" or "phone") for a reset, empty for its e-mail.
    QString ask(const QHostAddress &from, const QString &way = {});
    QString type(const QHostAddress &from, const QString &code);
    // The newest code sent to recipient(), and one of the same length that is not it.
    QString newestCode() const;
    QString wrongCode() const;
    // Signs in as the manager from from, keeping the device proof answered; false when refused.
    bool signIn(const QHostAddress &from, const QString &password = {});
    // Whether token is still taken for a signed-in request.
    bool signedIn(const QByteArray &token) const;

private:
    QJsonObject send(const QHostAddress &from, const QString &action, QJsonObject data,
                     QString *answer) const;

    TestService &m_service;
    RegisteredCompany m_company;
    bool m_reset;
    QString m_phone = Phone;
    QHash<QString, QString> m_proofs; // by address
};

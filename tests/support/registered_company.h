#pragma once

#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QString>

class TestService;

// A company registered through the service's own actions, as the program does it: the
// registration SMS, the code read back from the outbox, then "domain.register". The service
// must run with the outbox (Config::outbox).
//
//   TestService service([](Config &c) { c.outbox = true; });
//   const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
struct RegisteredCompany
{
    QString domain; // the company ID that sub-users type
    QString userId; // "_id" of the manager's "login" record
    QByteArray token;
    QString email;
    QString phone;
    QString password;

    static inline const QString RegistrationText =
        QStringLiteral("Corvana kayıt işlemi için doğrulama kodunuz:");

    // The data of "domain.forgot_password" for the manager's e-mail, with the Turkish table's
    // subject and text.
    QJsonObject resetRequest() const
    {
        return {{"to", email},
                {"type", "email"},
                {"subject", QStringLiteral("Şifre Sıfırlama")},
                {"text_body", QStringLiteral("Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek "
                                             "için kullanabilirsiniz.")}};
    }

    // Nothing when a step fails (the reply is written to the test log).
    static std::optional<RegisteredCompany> create(TestService &service, const QString &email,
                                                   const QString &phone,
                                                   const QString &password = QStringLiteral("gizli-parola"));
};

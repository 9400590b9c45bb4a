/*
 * Runs the forgotten-password requests. It first asks, through the channel's AvailabilityCheck,
 * whether the address or number belongs to a registered user, and it builds the request body only
 * when the answer arrives and says yes. The request waits one second, passes through
 * withResetProof, and goes out through the server's forgotPassword call. On success it shows a
 * toast, stores the channel and address, and clears the busy flag.
 */
#include "app/login/forgot_password_state.h"

#include "app/login/password_reset_target.h"
#include "app/login/reset_proof.h"
#include "server/notifier.h"
#include "server/server.h"
#include "utils/app_locale.h"

#include <QTimer>

namespace {

QString resetText()
{
    return AppLocale().getLang(
        QStringLiteral("Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek için "
                       "kullanabilirsiniz."),
        QStringLiteral("L638"));
}

} // namespace

void ForgotPasswordState::checkEmailExists(const QString &address, std::function<void()> done)
{
    // Blank input returns without calling `done`, so a send with an empty address stops here and
    // never sets busy.
    if (address.trimmed().isEmpty())
        return;
    email.check({{QStringLiteral("email"), address.trimmed()}}, std::move(done));
}

void ForgotPasswordState::checkPhoneExists(const PhoneNumber &number, std::function<void()> done)
{
    if (number.nationalNumber.trimmed().isEmpty())
        return;
    phone.check({{QStringLiteral("phone"), number.international()}}, std::move(done));
}

void ForgotPasswordState::sendEmail(const QString &address, std::function<void()> onSent)
{
    const QString trimmed = address.trimmed();
    // Trimmed once here, so the check and the request use the same address.
    checkEmailExists(trimmed, [this, trimmed, onSent = std::move(onSent)] {
        // Goes on only when the check answered and the address is registered; any other outcome
        // ends the send here, with no request.
        if (!email.answered.value() || !email.taken.value())
            return;
        const AppLocale locale;
        requestCode({{QStringLiteral("to"), trimmed},
                     {QStringLiteral("type"), QStringLiteral("email")},
                     {QStringLiteral("subject"),
                      locale.getLang(QStringLiteral("Şifre Sıfırlama"), QStringLiteral("L637"))},
                     {QStringLiteral("text_body"), resetText()}},
                    QStringLiteral("email"), trimmed,
                    locale.getLang(QStringLiteral("Şifreniz eposta adresinize go\u0308nderildi"),
                                   QStringLiteral("L641")),
                    onSent);
    });
}

void ForgotPasswordState::sendPhone(const PhoneNumber &number, std::function<void()> onSent)
{
    const QString international = number.international();
    checkPhoneExists(number, [this, international, onSent = std::move(onSent)] {
        if (!phone.answered.value() || !phone.taken.value())
            return;
        requestCode({{QStringLiteral("phone"), international},
                     {QStringLiteral("type"), QStringLiteral("phone")},
                     {QStringLiteral("sms_text"), resetText()}},
                    QStringLiteral("phone"), international,
                    AppLocale().getLang(QStringLiteral("Şifreniz telefon numaranıza go\u0308nderildi"),
                                        QStringLiteral("L642")),
                    onSent);
    });
}

void ForgotPasswordState::requestCode(const QJsonObject &data, const QString &type, const QString &address,
                                      const QString &toastText, std::function<void()> onSent)
{
    // Busy stays on from here, across the delay, until one of the server callbacks clears it.
    busy.set(true);
    QTimer::singleShot(1000, this, [this, data, type, address, toastText, onSent = std::move(onSent)] {
        withResetProof(this, data, [this, type, address, toastText, onSent](const QJsonObject &sent) {
            server().forgotPassword.run(
                this, [this] { busy.set(false); },
                [this, type, address, toastText, onSent](bool) {
                    notifier().success(
                        toastText, AppLocale().getLang(QStringLiteral("Gönderildi"), QStringLiteral("L198")),
                        Notifier::kSuccessSeconds);
                    // Records which channel and address the code went to, before onSent moves the
                    // page on.
                    resendPasswordType().set(type);
                    resendPasswordTypeString().set(address);
                    busy.set(false);
                    onSent();
                },
                sent);
        });
    });
}

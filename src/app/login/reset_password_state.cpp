/*
 * Holds the field rules and the reset request for the password-reset page. Each rule returns an
 * empty string when the text is acceptable, or a localized message. resetPassword builds the
 * request, waits one second, adds the device proof, and sends it; busy is cleared on either
 * outcome.
 */
#include "app/login/reset_password_state.h"

#include "app/login/password_reset_target.h"
#include "app/login/reset_proof.h"
#include "server/notifier.h"
#include "server/server.h"
#include "utils/app_locale.h"

#include <QTimer>

QString ResetPasswordState::codeRule(const QString &text)
{
    // Exactly 6 characters as typed, before the trim that resetPassword applies: "12345" gets the
    // message, "123456" passes.
    return text.size() == 6 ? QString()
                            : AppLocale().getLang(QStringLiteral("6 basamaklı sıfırlama kodu girin"),
                                                  QStringLiteral("L3"));
}

QString ResetPasswordState::newPasswordRule(const QString &text)
{
    // Six or more characters: "abcde" fails and "abcdef" passes.
    return text.size() >= 6
               ? QString()
               : AppLocale().getLang(QStringLiteral("En az 6 karakter girin"), QStringLiteral("L140"));
}

QString ResetPasswordState::confirmationRule(const QString &confirmation, const QString &newPassword)
{
    // Exact comparison: case counts and nothing is trimmed.
    return confirmation == newPassword
               ? QString()
               : AppLocale().getLang(QStringLiteral("Parolalar uyuşmuyor"), QStringLiteral("L346"));
}

void ResetPasswordState::resetPassword(const QString &code, const QString &newPassword,
                                       std::function<void()> onSuccess)
{
    // busy is set before the one-second wait, so the page rejects repeat submits during the wait
    // too.
    busy.set(true);
    // The channel value is both the "type" and the key that holds the address; a channel of
    // "phone" would give {"type": "phone", "phone": address}.
    const QString channel = resendPasswordType().value();
    const QJsonObject data{{QStringLiteral("type"), channel},
                           {QStringLiteral("code"), code.trimmed()},
                           {channel, resendPasswordTypeString().value()},
                           {QStringLiteral("new_password"), newPassword.trimmed()}};
    // The timer is tied to this object, so if the state is destroyed within the second, nothing is
    // sent.
    QTimer::singleShot(1000, this, [this, data, onSuccess = std::move(onSuccess)] {
        withResetProof(this, data, [this, onSuccess](const QJsonObject &sent) {
            // On error only busy is cleared, and the page stays as it is. The success callback
            // ignores its bool argument.
            server().resetPassword.run(
                this, [this] { busy.set(false); },
                [this, onSuccess](bool) {
                    const AppLocale locale;
                    notifier().success(
                        locale.getLang(QStringLiteral("Şifreniz başarıyla güncellendi"), QStringLiteral("L640")),
                        locale.getLang(QStringLiteral("Başarılı"), QStringLiteral("L52")),
                        Notifier::kSuccessSeconds);
                    busy.set(false);
                    // onSuccess runs last, after busy is already false.
                    onSuccess();
                },
                sent);
        });
    });
}

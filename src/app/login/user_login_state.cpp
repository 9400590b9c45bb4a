/*
 * Checks the typed e-mail, showing an error bar when it is empty or malformed, and passes the
 * trimmed credentials, together with the busy flag, to the shared form sign-in.
 */
#include "app/login/user_login_state.h"

#include "app/login/form_sign_in.h"
#include "server/notifier.h"
#include "utils/login_rules.h"

bool UserLoginState::validateEmail() const
{
    // These messages are shown as they stand in every language.
    const QString trimmed = email.trimmed();
    // Emptiness is checked first, so a blank field gets its own message rather than the format
    // message.
    if (trimmed.isEmpty()) {
        notifier().error(QStringLiteral("E-posta boş olamaz"), QStringLiteral("Hata"), QString());
        return false;
    }
    if (!LoginRules::isSignInEmail(trimmed)) {
        notifier().error(QStringLiteral("Geçerli bir e-posta girin"), QStringLiteral("Hata"), QString());
        return false;
    }
    return true;
}

void UserLoginState::login()
{
    signInWithForm(
        this, busy,
        {{QStringLiteral("user"), email.trimmed()}, {QStringLiteral("password"), password.trimmed()}});
}

/*
 * Supplies the employee form's field rules and its sign-in call. Each rule returns a localized
 * message, or an empty string when the text passes.
 */
#include "app/login/employee_login_state.h"

#include "app/login/form_sign_in.h"
#include "utils/app_locale.h"
#include "utils/login_rules.h"

QString EmployeeLoginState::domainRule(const QString &text)
{
    return text.isEmpty() ? AppLocale().getLang(QStringLiteral("Firma ID boş olamaz"), QStringLiteral("L161"))
                          : QString();
}

QString EmployeeLoginState::emailRule(const QString &text)
{
    const AppLocale locale;
    // Emptiness is checked first, so a blank field gets its own message rather than the format
    // one.
    if (text.isEmpty())
        return locale.getLang(QStringLiteral("E-posta boş olamaz"), QStringLiteral("L138"));
    if (!LoginRules::isSignInEmail(text))
        return locale.getLang(QStringLiteral("Geçerli bir e-posta girin"), QStringLiteral("L182"));
    return {};
}

void EmployeeLoginState::login()
{
    // All three values are trimmed before sending, the password included, and busy is passed along
    // with them.
    signInWithForm(this, busy,
                   {{QStringLiteral("domain"), domain.trimmed()},
                    {QStringLiteral("user"), email.trimmed()},
                    {QStringLiteral("password"), password.trimmed()}});
}

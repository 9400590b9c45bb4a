/*
 * Builds the password-reset sub-page: a code field, a new-password field, a confirmation field and
 * a send button, all placed inside a dialog frame that has a back action. Pressing Enter in a
 * field validates that field and, if it passes, moves focus to the next field; Enter in the last
 * field submits. Submitting validates all three fields, then passes the code and the new password
 * to the state object. The state's busy flag drives the button's loading look, and the two
 * shown-in-clear flags switch the password fields.
 */
#include "app/login/reset_password.h"

#include "app/login/form_focus.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_icons.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/login_text_field.h"
#include "app/login/reset_password_state.h"
#include "shell/controls/primary_button.h"
#include "utils/app_locale.h"

#include <QLineEdit>
#include <QVBoxLayout>

// m_onBack is copied from the parameter in the initializer list, before the parameter is moved
// into the dialog frame further down; if that order changed, the member would hold an empty
// function.
ResetPassword::ResetPassword(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_state(new ResetPasswordState(this)), m_onBack(onBack)
{
    setObjectName(QStringLiteral("resetPassword"));
    const AppLocale locale;
    auto *content = new QWidget;
    m_code = new LoginTextField(
        LoginIcons::key, locale.getLang(QStringLiteral("Sıfırlama Kodu"), QStringLiteral("L482")), content);
    m_code->setObjectName(QStringLiteral("codeField"));
    // The hint only asks the input method for digits; codeRule checks the length alone.
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_code->setRule(&ResetPasswordState::codeRule);
    m_password = new LoginTextField(
        LoginIcons::lock, locale.getLang(QStringLiteral("Yeni Parola"), QStringLiteral("L569")), content);
    m_password->setObjectName(QStringLiteral("newPasswordField"));
    m_password->setRule(&ResetPasswordState::newPasswordRule);
    // The eye toggle only flips the state's flag; the listener set up below applies it to the
    // field.
    m_password->makePassword([this] { m_state->showPassword.set(!m_state->showPassword.value()); });
    m_confirmation = new LoginTextField(
        LoginIcons::lock, locale.getLang(QStringLiteral("Parola Tekrar"), QStringLiteral("L345")), content);
    m_confirmation->setObjectName(QStringLiteral("confirmationField"));
    // The password field's text is read each time this rule runs, so the confirmation is compared
    // with the current password, not with the one present when the confirmation was typed.
    m_confirmation->setRule([this](const QString &text) {
        return ResetPasswordState::confirmationRule(text, m_password->text());
    });
    m_confirmation->makePassword(
        [this] { m_state->showConfirmation.set(!m_state->showConfirmation.value()); });
    m_button = new PrimaryButton(
        locale.getLang(QStringLiteral("Gönder"), QStringLiteral("L197")), [this] { resetPassword(); },
        content);
    m_button->setObjectName(QStringLiteral("submitButton"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Şifre Sıfırlama"), QStringLiteral("L637")), content));
    column->addWidget(LoginFormParts::text(
        locale.getLang(QStringLiteral("Corvana hesabınız için yeni bir şifre oluşturun."),
                       QStringLiteral("L432")),
        content));
    column->addSpacing(4);
    column->addWidget(m_code);
    column->addWidget(m_password);
    column->addWidget(m_confirmation);
    column->addSpacing(8);
    column->addWidget(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginScreenDialogContent(content, std::move(onBack)));

    // Focus moves on only when the current field passes its rule, so an invalid field keeps the
    // cursor.
    connect(m_code, &LoginTextField::submitted, this, [this] {
        if (m_code->validate())
            m_password->setFocus();
    });
    connect(m_password, &LoginTextField::submitted, this, [this] {
        if (m_password->validate())
            m_confirmation->setFocus();
    });
    // Enter in the last field goes through resetPassword, which checks all three fields again.
    connect(m_confirmation, &LoginTextField::submitted, this, [this] {
        if (m_confirmation->validate())
            resetPassword();
    });
    m_state->showPassword.listen(this, [this](bool shown) { m_password->setShown(shown); });
    m_state->showConfirmation.listen(this, [this](bool shown) { m_confirmation->setShown(shown); });
    m_state->busy.listen(this, [this](bool busy) { m_button->setLoading(busy); });
    new FormFocus(this, m_state->busy);
    // Focusing the page lands in the code field.
    setFocusProxy(m_code);
}

// The busy check stops a second request while one is pending, whether it came from the button or
// from Enter.
void ResetPassword::resetPassword()
{
    // Only the first faulty field shows its message.
    if (m_state->busy.value() ||
        !LoginTextField::validateFields({m_code, m_password, m_confirmation}, /*stopAtFirst=*/true))
        return;
    // m_onBack is passed as the success callback, so after a successful reset the page leaves the
    // same way the back action does.
    m_state->resetPassword(m_code->text(), m_password->text(), m_onBack);
}

/*
 * Builds the manager sign-in sub-page: an e-mail field, a password field and a sign-in button
 * inside a dialog frame. Every edit is copied into the state's email and password, and the state's
 * login reads those values. Enter in the e-mail field runs the state's e-mail check before focus
 * moves on. Enter in the password field and the button both go through submit. The last manager's
 * e-mail is filled in when one is saved.
 */
#include "app/login/user_login.h"

#include "app/login/form_focus.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_icons.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/login_text_field.h"
#include "app/login/user_login_state.h"
#include "shell/controls/primary_button.h"
#include "utils/app_locale.h"
#include "utils/local_db.h"
#include "utils/login_rules.h"

#include <QLineEdit>
#include <QVBoxLayout>

UserLogin::UserLogin(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_state(new UserLoginState(this))
{
    setObjectName(QStringLiteral("userLogin"));
    const AppLocale locale;
    auto *content = new QWidget;
    m_email = new LoginTextField(LoginIcons::email,
                                 locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")), content);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_password = new LoginTextField(
        LoginIcons::lock, locale.getLang(QStringLiteral("Parola"), QStringLiteral("L341")), content);
    m_password->setObjectName(QStringLiteral("passwordField"));
    // Only the password gets a field rule; the e-mail is checked by the state's validateEmail when
    // Enter is pressed in that field.
    m_password->setRule(&LoginRules::signInPassword);
    m_password->makePassword([this] { m_state->showPassword.set(!m_state->showPassword.value()); });
    m_button = new PrimaryButton(
        locale.getLang(QStringLiteral("Giriş Yap"), QStringLiteral("L193")), [this] { submit(); }, content);
    m_button->setObjectName(QStringLiteral("submitButton"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Yönetici Girişi"), QStringLiteral("L584")), content));
    column->addWidget(
        LoginFormParts::text(locale.getLang(QStringLiteral("Yönetici olarak Corvana hesabınıza giriş yapın."),
                                            QStringLiteral("L585")),
                             content));
    column->addSpacing(8);
    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addSpacing(8);
    column->addWidget(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginScreenDialogContent(content, std::move(onBack)));

    // These copies keep the state's texts equal to the fields on every change; they are connected
    // before the prefill below, so the prefilled e-mail also reaches the state.
    connect(m_email->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->email = text; });
    connect(m_password->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->password = text; });
    connect(m_email, &LoginTextField::submitted, this, [this] {
        if (m_state->validateEmail())
            m_password->setFocus();
    });
    // Submit validates only the password field; the e-mail check runs only through Enter in the
    // e-mail field.
    connect(m_password, &LoginTextField::submitted, this, &UserLogin::submit);
    m_state->showPassword.listen(this, [this](bool shown) { m_password->setShown(shown); });
    m_state->busy.listen(this, [this](bool busy) { m_button->setLoading(busy); });
    new FormFocus(this, m_state->busy);
    setFocusProxy(m_email);

    // The manager who signed in last, when the saved sign-in could not be used.
    const LocalDB::SignedIn saved = LocalDB::instance().signedIn();
    // Only a saved sign-in with no domain and a non-empty user fills the e-mail field.
    if (saved.domain.isEmpty() && !saved.user.isEmpty()) {
        m_email->edit()->setText(saved.user);
        // The e-mail is already present, so the page's focus goes to the password field instead.
        setFocusProxy(m_password);
    }
}

void UserLogin::submit()
{
    // A pending sign-in blocks another one.
    if (m_state->busy.value() || !LoginTextField::validateFields({m_password}))
        return;
    m_state->login();
}

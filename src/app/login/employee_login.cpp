/*
 * Builds the employee sign-in form, three validated fields and a submit button, inside the login
 * dialog frame, and ties it to an EmployeeLoginState. Each field's text is copied into the state
 * on every change. Enter in the company or e-mail field validates it and moves on, while Enter in
 * the password field or the button submits. The state's showPassword and busy observables drive
 * the password visibility and the button's loading look, and FormFocus gets the same busy flag. A
 * stored company and user are filled in, and focus then starts on the password.
 */
#include "app/login/employee_login.h"

#include "app/login/employee_login_state.h"
#include "app/login/form_focus.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_icons.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/login_text_field.h"
#include "shell/controls/primary_button.h"
#include "utils/app_locale.h"
#include "utils/local_db.h"
#include "utils/login_rules.h"

#include <QLineEdit>
#include <QVBoxLayout>

EmployeeLogin::EmployeeLogin(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_state(new EmployeeLoginState(this))
{
    setObjectName(QStringLiteral("employeeLogin"));
    const AppLocale locale;
    // Built without a parent and passed on to LoginScreenDialogContent further down.
    auto *content = new QWidget;
    m_domain = new LoginTextField(
        LoginIcons::idCard, locale.getLang(QStringLiteral("Firma ID"), QStringLiteral("L160")), content);
    m_domain->setObjectName(QStringLiteral("domainField"));
    m_domain->setRule(&EmployeeLoginState::domainRule);
    m_email = new LoginTextField(LoginIcons::email,
                                 locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")), content);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setRule(&EmployeeLoginState::emailRule);
    m_password = new LoginTextField(
        LoginIcons::lock, locale.getLang(QStringLiteral("Parola"), QStringLiteral("L341")), content);
    m_password->setObjectName(QStringLiteral("passwordField"));
    // The password uses the shared sign-in rule, while the company and e-mail fields use the
    // state's own rules.
    m_password->setRule(&LoginRules::signInPassword);
    // The toggle only flips showPassword; the field follows through the listener set further down.
    m_password->makePassword([this] { m_state->showPassword.set(!m_state->showPassword.value()); });
    m_button = new PrimaryButton(
        locale.getLang(QStringLiteral("Giriş Yap"), QStringLiteral("L193")), [this] { submit(); }, content);
    m_button->setObjectName(QStringLiteral("submitButton"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Personel Girişi"), QStringLiteral("L369")), content));
    column->addWidget(LoginFormParts::text(
        locale.getLang(
            QStringLiteral("Personeli olduğunuz Corvana hesabınıza giriş yapın. Giriş bilgilerinizi "
                           "yöneticinizden talep edebilirsiniz."),
            QStringLiteral("L380")),
        content));
    column->addSpacing(8);
    column->addWidget(m_domain);
    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addSpacing(8);
    column->addWidget(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginScreenDialogContent(content, std::move(onBack)));

    // The state holds plain copies of the texts, kept current on each edit, which login() reads.
    connect(m_domain->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->domain = text; });
    connect(m_email->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->email = text; });
    connect(m_password->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->password = text; });
    // Focus moves on only when the field passes its rule, so an invalid field keeps focus and
    // shows its message.
    connect(m_domain, &LoginTextField::submitted, this, [this] {
        if (m_domain->validate())
            m_email->setFocus();
    });
    connect(m_email, &LoginTextField::submitted, this, [this] {
        if (m_email->validate())
            m_password->setFocus();
    });
    connect(m_password, &LoginTextField::submitted, this, &EmployeeLogin::submit);
    m_state->showPassword.listen(this, [this](bool shown) { m_password->setShown(shown); });
    m_state->busy.listen(this, [this](bool busy) { m_button->setLoading(busy); });
    new FormFocus(this, m_state->busy);
    // Focus given to this page goes to the company field unless a stored sign-in changes the proxy
    // below.
    setFocusProxy(m_domain);

    // The sub-user who signed in last, when the saved sign-in could not be used.
    const LocalDB::SignedIn saved = LocalDB::instance().signedIn();
    // Both values are needed; with either one empty the form starts blank.
    if (!saved.domain.isEmpty() && !saved.user.isEmpty()) {
        m_domain->edit()->setText(saved.domain);
        m_email->edit()->setText(saved.user);
        setFocusProxy(m_password);
    }
}

void EmployeeLogin::submit()
{
    // A submit while a sign-in is running is ignored.
    if (m_state->busy.value())
        return;
    // Every field shows its own message.
    if (LoginTextField::validateFields({m_domain, m_email, m_password}))
        m_state->login();
}

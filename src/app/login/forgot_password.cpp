/*
 * Builds the forgotten-password page: a heading, a text, a pair of radio buttons choosing e-mail
 * or phone, and one form per channel, with only the chosen form visible. The radio buttons write
 * the channel into ForgotPasswordState, and the state's listener swaps the forms. Each send
 * validates its field and hands the value to the state, which checks registration and then
 * requests the code. The state's busy flag drives both button spinners, and each registration
 * answer runs the field's rule again.
 */
#include "app/login/forgot_password.h"

#include "app/login/availability_mark.h"
#include "app/login/forgot_password_state.h"
#include "app/login/form_focus.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_icons.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/phone_field.h"
#include "shell/controls/primary_button.h"
#include "utils/app_locale.h"
#include "utils/login_rules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stacks a field above its button; the stretch below keeps both at the top when the page is
// taller.
QWidget *form(QWidget *field, PrimaryButton *button)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(field);
    column->addWidget(button);
    column->addStretch();
    return page;
}

} // namespace

ForgotPassword::ForgotPassword(std::function<void()> onBack, std::function<void(bool sent)> onCodeSent,
                               QWidget *parent)
    : QWidget(parent), m_state(new ForgotPasswordState(this)), m_onBack(onBack),
      m_onCodeSent(std::move(onCodeSent))
{
    setObjectName(QStringLiteral("forgotPassword"));
    // Both forms must exist before showChannel runs below, because it toggles their visibility.
    m_emailForm = emailForm();
    m_phoneForm = phoneForm();
    const AppLocale locale;
    auto *content = new QWidget;
    auto *byEmail =
        new QRadioButton(locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")), content);
    byEmail->setObjectName(QStringLiteral("emailChannel"));
    // Checked from the start to match the state's initial channel, "email"; the toggled signal of
    // this one button covers both choices, because the two buttons are exclusive.
    byEmail->setChecked(true);
    auto *byPhone =
        new QRadioButton(locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")), content);
    byPhone->setObjectName(QStringLiteral("phoneChannel"));
    auto *channels = new QHBoxLayout;
    channels->setSpacing(20);
    channels->addWidget(byEmail);
    channels->addWidget(byPhone);
    channels->addStretch();

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Şifremi Unuttum"), QStringLiteral("L639")), content));
    column->addWidget(LoginFormParts::text(
        locale.getLang(QStringLiteral("Corvana'a kayıtlı olduğunuz e-posta veya telefon numarasına şifrenizi "
                                      "göndereceğiz."),
                       QStringLiteral("L436")),
        content));
    column->addSpacing(15);
    column->addLayout(channels);
    column->addSpacing(15);
    column->addWidget(m_emailForm);
    column->addWidget(m_phoneForm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginScreenDialogContent(content, std::move(onBack)));

    connect(byEmail, &QRadioButton::toggled, this, [this](bool email) {
        m_state->channel.set(email ? QStringLiteral("email") : QStringLiteral("phone"));
    });
    // Switching keeps what was typed in the other form.
    const auto showChannel = [this] {
        const bool email = m_state->channel.value() == QLatin1String("email");
        m_emailForm->setVisible(email);
        m_phoneForm->setVisible(!email);
    };
    m_state->channel.listen(this, showChannel);
    // Applies the channel held now, so the right form shows before any change.
    showChannel();
    // Parented to this page; it gives the keyboard back to the last field once busy clears.
    new FormFocus(this, m_state->busy);
    // Focus given to the page, as LoginHome does when it shows a sub-page, lands in the e-mail
    // field.
    setFocusProxy(m_email);
}

QWidget *ForgotPassword::emailForm()
{
    const AppLocale locale;
    m_email = new LoginTextField(LoginIcons::email,
                                 locale.getLang(QStringLiteral("E-posta adresi"), QStringLiteral("L137")));
    m_email->setObjectName(QStringLiteral("emailField"));
    // Checks in this order: empty, then format, then the registration answer. The last check only
    // counts once an answer has arrived, so an address that has not been checked yet passes.
    m_email->setRule([this](const QString &text) {
        const AppLocale locale;
        if (const QString message = LoginRules::required(text); !message.isEmpty())
            return message;
        if (!LoginRules::isSignInEmail(text))
            return locale.getLang(QStringLiteral("Geçerli bir e-posta girin"), QStringLiteral("L182"));
        if (m_state->email.answered.value() && !m_state->email.taken.value())
            return locale.getLang(QStringLiteral("Bu eposta adresi sistemimizde kayıtlı değil"),
                                  QStringLiteral("L85"));
        return QString();
    });
    auto *mark = new AvailabilityMark;
    m_state->email.bindMark(mark, true);
    m_email->setTrailing(mark);
    // Any edit drops the earlier answer, so a "not registered" message cannot stay for a new
    // address.
    connect(m_email->edit(), &QLineEdit::textEdited, this, [this] { m_state->email.reset(); });
    // When a check ends, the rule runs again and shows or clears the registration message.
    connect(&m_state->email, &AvailabilityCheck::ended, m_email, &LoginTextField::validate);

    auto *button = new PrimaryButton(locale.getLang(QStringLiteral("Gönder"), QStringLiteral("L197")),
                                     [this] { sendEmail(); });
    button->setObjectName(QStringLiteral("sendEmailButton"));
    m_state->busy.listen(button, [button](bool busy) { button->setLoading(busy); });
    return form(m_email, button);
}

QWidget *ForgotPassword::phoneForm()
{
    const AppLocale locale;
    m_phone = new PhoneField(locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")));
    m_phone->setObjectName(QStringLiteral("phoneField"));
    // The rule ignores the text it is given and reads the parsed number from the phone field
    // instead.
    m_phone->setRule([this](const QString &) {
        const AppLocale locale;
        if (!m_phone->value().isValidMobile())
            return locale.getLang(QStringLiteral("Telefon numarasını kontrol edin."), QStringLiteral("L507"));
        if (m_state->phone.answered.value() && !m_state->phone.taken.value())
            return locale.getLang(QStringLiteral("Bu telefon numarası sistemimizde kayıtlı değil"),
                                  QStringLiteral("L92"));
        return QString();
    });
    auto *mark = new AvailabilityMark;
    m_state->phone.bindMark(mark, true);
    m_phone->setTrailing(mark);
    // Return in the phone field sends, just as the button does.
    connect(m_phone, &LoginTextField::submitted, this, &ForgotPassword::sendPhone);
    connect(&m_state->phone, &AvailabilityCheck::ended, m_phone, &LoginTextField::validate);

    auto *button = new PrimaryButton(locale.getLang(QStringLiteral("Gönder"), QStringLiteral("L197")),
                                     [this] { sendPhone(); });
    button->setObjectName(QStringLiteral("sendPhoneButton"));
    m_state->busy.listen(button, [button](bool busy) { button->setLoading(busy); });
    return form(m_phone, button);
}

void ForgotPassword::sendEmail()
{
    // Forgets the last answer first, so this validation judges only the format and the new check
    // decides registration.
    m_state->email.answered.set(false);
    // On a format error, stops with the error shown and the field focused.
    if (!LoginTextField::validateFields({m_email}))
        return;
    m_state->sendEmail(m_email->text(), [this] { codeSent(); });
}

void ForgotPassword::sendPhone()
{
    m_state->phone.answered.set(false);
    if (!LoginTextField::validateFields({m_phone}))
        return;
    m_state->sendPhone(m_phone->value(), [this] { codeSent(); });
}

void ForgotPassword::codeSent()
{
    // Reports first, then goes back. In LoginHome the report schedules the move to the
    // password-reset page 300 ms later, after the back step has already left this page.
    m_onCodeSent(true);
    m_onBack();
}

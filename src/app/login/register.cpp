/*
 * Builds two steps inside one dialog card and drives them from a RegisterState: the form step
 * copies each edit into the state, validates on submit and asks the state to check availability
 * and send the code, while the code step shows the number, the PIN cells and a resend control fed
 * by the state's countdown, readiness and resending flags. Observables on the state decide which
 * step is visible, and a successful registration replaces the card with the welcome screen.
 */
#include "app/login/register.h"

#include "app/login/availability_mark.h"
#include "app/login/form_focus.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_icons.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/phone_field.h"
#include "app/login/pin_code_field.h"
#include "app/login/register_state.h"
#include "app/login/welcome_screen.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/primary_button.h"
#include "shell/controls/progress_spinner.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"
#include "utils/login_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Light red used only for the wrong-code label under the PIN cells.
const QColor kRegisterErrorColour(0xff, 0x8a, 0x80);

// Rules answer an empty string for acceptable text; a 5-character password gets the length
// message, 6 characters pass.
QString passwordRule(const QString &text)
{
    const AppLocale locale;
    if (text.isEmpty())
        return locale.getLang(QStringLiteral("Parola boş olamaz"), QStringLiteral("L342"));
    if (text.size() < 6)
        return locale.getLang(QStringLiteral("Parola en az 6 karakter olmalıdır"), QStringLiteral("L344"));
    return {};
}

} // namespace

Register::Register(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_state(new RegisterState(this))
{
    setObjectName(QStringLiteral("register"));
    // Both steps are built before showStep runs at the end, since it touches m_number and m_pin
    // created in codeStep.
    m_formStep = formStep();
    m_codeStep = codeStep();
    // One step shows at a time; the card takes the height of the one shown.
    auto *steps = new QWidget;
    auto *stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->addWidget(m_formStep);
    stepColumn->addWidget(m_codeStep);
    // In the code step the close action returns to the form, and only once a new code may be asked for.
    m_card = new LoginScreenDialogContent(steps, [this, onBack = std::move(onBack)] {
        if (m_state->codeSent.value())
            m_state->codeSent.set(false);
        else
            onBack();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);

    // Runs at start and on each change of codeSent or resendReady; entering the code step copies
    // the typed number into its line and moves focus to the PIN cells.
    const auto showStep = [this] {
        const bool code = m_state->codeSent.value();
        m_formStep->setVisible(!code);
        m_codeStep->setVisible(code);
        m_card->setCloseVisible(!code || m_state->resendReady.value());
        if (code) {
            m_number->setText(m_state->phone.nationalNumber.trimmed());
            m_pin->setFocus();
        }
    };
    m_state->codeSent.listen(this, showStep);
    m_state->resendReady.listen(this, showStep);
    // The layout is captured so the welcome screen is appended in this widget's own column below
    // the hidden card.
    m_state->registered.listen(this, [this, layout] {
        m_card->hide();
        layout->addWidget(new WelcomeScreen);
    });
    showStep();
    new FormFocus(m_formStep, m_state->busy);
    // Focusing the page puts the cursor in the name field.
    setFocusProxy(m_fullName);
}

QWidget *Register::formStep()
{
    const AppLocale locale;
    auto *step = new QWidget;
    m_fullName = new LoginTextField(
        LoginIcons::person, locale.getLang(QStringLiteral("İsim Soyisim"), QStringLiteral("L240")), step);
    m_fullName->setObjectName(QStringLiteral("fullNameField"));
    m_fullName->setRule([](const QString &text) {
        return text.isEmpty()
                   ? AppLocale().getLang(QStringLiteral("İsim Soyisim boş olamaz"), QStringLiteral("L241"))
                   : QString();
    });

    m_phone = new PhoneField(locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")), step);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    // The phone rule reads the field's value rather than the text argument, since validity depends
    // on the selected country too; the taken message appears only after the service has answered.
    m_phone->setRule([this](const QString &) {
        const AppLocale locale;
        if (!m_phone->value().isValidMobile())
            return locale.getLang(QStringLiteral("Telefon numarasını kontrol edin."), QStringLiteral("L507"));
        if (m_state->phoneCheck.answered.value() && m_state->phoneCheck.taken.value())
            return locale.getLang(QStringLiteral("Bu telefon numarası kullanımda."), QStringLiteral("L91"));
        return QString();
    });
    auto *phoneMark = new AvailabilityMark;
    phoneMark->setObjectName(QStringLiteral("phoneMark"));
    m_state->phoneCheck.bindMark(phoneMark, false);
    m_phone->setTrailing(phoneMark);

    m_email = new LoginTextField(LoginIcons::email,
                                 locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")), step);
    m_email->setObjectName(QStringLiteral("emailField"));
    // Checked in order emptiness, format, then a taken answer from the service, so the first
    // failing reason is the one shown.
    m_email->setRule([this](const QString &text) {
        const AppLocale locale;
        if (text.isEmpty())
            return locale.getLang(QStringLiteral("E-posta boş olamaz"), QStringLiteral("L138"));
        if (!LoginRules::isRegistrationEmail(text))
            return locale.getLang(QStringLiteral("Geçerli bir e-posta girin"), QStringLiteral("L182"));
        if (m_state->emailCheck.answered.value() && m_state->emailCheck.taken.value())
            return locale.getLang(QStringLiteral("Bu eposta adresi kullanımda."), QStringLiteral("L84"));
        return QString();
    });
    auto *emailMark = new AvailabilityMark;
    emailMark->setObjectName(QStringLiteral("emailMark"));
    m_state->emailCheck.bindMark(emailMark, false);
    m_email->setTrailing(emailMark);

    m_password = new LoginTextField(LoginIcons::lock,
                                    locale.getLang(QStringLiteral("Parola"), QStringLiteral("L341")), step);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setRule(&passwordRule);
    // The eye button only flips a state flag; the field's shown state follows through the
    // showPassword listener below.
    m_password->makePassword([this] { m_state->showPassword.set(!m_state->showPassword.value()); });
    m_confirmation = new LoginTextField(
        LoginIcons::lock, locale.getLang(QStringLiteral("Parola Tekrar"), QStringLiteral("L345")), step);
    m_confirmation->setObjectName(QStringLiteral("confirmationField"));
    // Compared with the password as it stands when this rule runs; a later password change is seen
    // at the next validate or submit.
    m_confirmation->setRule([this](const QString &text) {
        const AppLocale locale;
        if (text.isEmpty())
            return locale.getLang(QStringLiteral("Parola boş olamaz"), QStringLiteral("L342"));
        if (text != m_password->text())
            return locale.getLang(QStringLiteral("Parolalar uyuşmuyor"), QStringLiteral("L346"));
        return QString();
    });
    m_confirmation->makePassword(
        [this] { m_state->showConfirmation.set(!m_state->showConfirmation.value()); });

    m_button = new PrimaryButton(
        locale.getLang(QStringLiteral("Hesap Oluştur"), QStringLiteral("L224")), [this] { submit(); }, step);
    m_button->setObjectName(QStringLiteral("submitButton"));

    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Hesap Oluştur"), QStringLiteral("L224")), step));
    column->addWidget(LoginFormParts::text(
        locale.getLang(QStringLiteral("Yeni bir Corvana hesabı oluşturun"), QStringLiteral("L562")), step));
    // The casts give the initializer list one element type, since the fields and the button are
    // different widget classes.
    for (QWidget *field : {static_cast<QWidget *>(m_fullName), static_cast<QWidget *>(m_phone),
                           static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_password),
                           static_cast<QWidget *>(m_confirmation), static_cast<QWidget *>(m_button)})
        column->addWidget(field);

    // Edits are copied into the state as they happen; the checks, the code request and the
    // registration read these copies, not the widgets.
    connect(m_fullName->edit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_state->fullName = t; });
    // The phone is copied as a whole PhoneNumber, so a country change alone also updates the
    // state.
    connect(m_phone, &PhoneField::valueChanged, this, [this] { m_state->phone = m_phone->value(); });
    connect(m_email->edit(), &QLineEdit::textChanged, this, [this](const QString &t) { m_state->email = t; });
    connect(m_password->edit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_state->password = t; });
    // Enter advances focus down the form and, in the confirmation field, submits.
    connect(m_fullName, &LoginTextField::submitted, m_phone, qOverload<>(&QWidget::setFocus));
    connect(m_email, &LoginTextField::submitted, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &LoginTextField::submitted, m_confirmation, qOverload<>(&QWidget::setFocus));
    connect(m_confirmation, &LoginTextField::submitted, this, &Register::submit);
    // Each focus loss asks again, also when the value did not change.
    connect(m_phone, &LoginTextField::focusLeft, this, [this] { m_state->checkPhoneExists(); });
    connect(m_email, &LoginTextField::focusLeft, this, [this] { m_state->checkEmailExists(); });
    // When an availability answer arrives the field's rule runs again, so a taken value shows its
    // message without another edit.
    connect(&m_state->phoneCheck, &AvailabilityCheck::ended, m_phone, &LoginTextField::validate);
    connect(&m_state->emailCheck, &AvailabilityCheck::ended, m_email, &LoginTextField::validate);
    m_state->showPassword.listen(this, [this](bool shown) { m_password->setShown(shown); });
    m_state->showConfirmation.listen(this, [this](bool shown) { m_confirmation->setShown(shown); });
    // The button shows its loading look for as long as busy is set, from the delay before the SMS
    // request until its answer.
    m_state->busy.listen(this, [this](bool busy) { m_button->setLoading(busy); });
    return step;
}

QWidget *Register::codeStep()
{
    const AppLocale locale;
    auto *step = new QWidget;
    m_number = LoginFormParts::text(QString(), step);
    m_number->setObjectName(QStringLiteral("phoneNumberLine"));
    m_pin = new PinCodeField(step);
    m_pin->setObjectName(QStringLiteral("pinField"));
    m_pinError = new QLabel(step);
    m_pinError->setObjectName(QStringLiteral("pinError"));
    m_pinError->setTextFormat(Qt::PlainText);
    m_pinError->setAlignment(Qt::AlignCenter);
    QPalette palette = m_pinError->palette();
    palette.setColor(QPalette::WindowText, kRegisterErrorColour);
    m_pinError->setPalette(palette);
    m_pinError->hide();

    m_resendButton = new QPushButton(step);
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    m_resendButton->setProperty("variant", QStringLiteral("text"));
    m_resendButton->setIcon(MaterialIcons::icon(Glyph::Refresh, Qt::white, 18));
    connect(m_resendButton, &QPushButton::clicked, this, [this] { m_state->resendCode(); });
    // Page 0 is the resend button and page 1 a spinner; showResendControl picks between them by
    // the resending flag.
    m_resend = new QStackedWidget(step);
    m_resend->addWidget(m_resendButton);
    m_resend->addWidget(new ProgressSpinner(24, 3, Qt::white));
    m_resend->setFixedHeight(40);

    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(LoginFormParts::heading(
        locale.getLang(QStringLiteral("Doğrulama Kodu"), QStringLiteral("L129")), step));
    column->addWidget(LoginFormParts::text(
        locale.getLang(QStringLiteral("Cep telefonunuza gönderdiğimiz doğrulama kodunu girin"),
                       QStringLiteral("L97")),
        step));
    column->addWidget(m_number);
    column->addSpacing(5);
    column->addWidget(m_pin, 0, Qt::AlignHCenter);
    column->addWidget(m_pinError);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);

    connect(m_pin, &PinCodeField::completed, this, &Register::verifyPin);
    // A new attempt clears the message because _verifyPin resets wrongCode before sending.
    m_state->wrongCode.listen(this, [this](bool wrong) {
        m_pinError->setText(
            wrong ? AppLocale().getLang(QStringLiteral("Hatalı kod girdiniz"), QStringLiteral("L210"))
                  : QString());
        m_pinError->setVisible(wrong);
    });
    // Three observables feed one refresh, so the label ticks each second and switches as soon as a
    // resend starts or ends.
    m_state->countdown.listen(this, [this] { showResendControl(); });
    m_state->resendReady.listen(this, [this] { showResendControl(); });
    m_state->resending.listen(this, [this] { showResendControl(); });
    showResendControl();
    return step;
}

void Register::showResendControl()
{
    m_resend->setCurrentIndex(m_state->resending.value() ? 1 : 0);
    const bool ready = m_state->resendReady.value();
    m_resendButton->setEnabled(ready);
    // Until the countdown ends the button is disabled and shows the seconds left, e.g. "42 sn"
    // while countdown holds 42.
    m_resendButton->setText(
        ready ? AppLocale().getLang(QStringLiteral("Yeniden Gönder"), QStringLiteral("L577"))
              : QStringLiteral("%1 sn").arg(m_state->countdown.value()));
}

void Register::submit()
{
    // A submit while a request is in flight, from the button or from Enter in the confirmation, is
    // ignored.
    if (m_state->busy.value())
        return;
    // Every field is validated, stopAtFirst being false, so all messages show at once; only a
    // fully valid form reaches login, which still waits for availability answers.
    if (LoginTextField::validateFields({m_fullName, m_phone, m_email, m_password, m_confirmation}))
        m_state->login();
}

void Register::verifyPin(const QString &code)
{
    // Passes straight through; the state runs the registration request and flags a wrong code.
    m_state->_verifyPin(code);
}

#pragma once

#include <QWidget>

#include <functional>

class LoginScreenDialogContent;
class LoginTextField;
class PhoneField;
class PinCodeField;
class PrimaryButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class RegisterState;

// The registration sub-page: the form step (name, mobile phone, e-mail, password twice), the code
// step (the 4-digit code sent by SMS) and, once registered, the welcome screen.
class Register : public QWidget
{
    Q_OBJECT
public:
    explicit Register(std::function<void()> onBack, QWidget *parent = nullptr);

    RegisterState &state() { return *m_state; }
    LoginScreenDialogContent *card() const { return m_card; }

private:
    QWidget *formStep();
    QWidget *codeStep();
    void submit();
    void verifyPin(const QString &code);
    void showResendControl();

    RegisterState *m_state;
    LoginScreenDialogContent *m_card = nullptr;
    QWidget *m_formStep = nullptr;
    QWidget *m_codeStep = nullptr;
    LoginTextField *m_fullName = nullptr;
    PhoneField *m_phone = nullptr;
    LoginTextField *m_email = nullptr;
    LoginTextField *m_password = nullptr;
    LoginTextField *m_confirmation = nullptr;
    PrimaryButton *m_button = nullptr;
    QLabel *m_number = nullptr;
    PinCodeField *m_pin = nullptr;
    QLabel *m_pinError = nullptr;
    QStackedWidget *m_resend = nullptr;
    QPushButton *m_resendButton = nullptr;
};

/*
 * The page that asks for a password reset code by e-mail or by phone, and calls back once the code
 * has been sent.
 */
#pragma once

#include <QWidget>

#include <functional>

class AvailabilityMark;
class ForgotPasswordState;
class LoginTextField;
class PhoneField;
class PrimaryButton;

// The forgotten-password sub-page: asks for a reset code by e-mail or by phone.
class ForgotPassword : public QWidget
{
    Q_OBJECT
public:
    ForgotPassword(std::function<void()> onBack, std::function<void(bool sent)> onCodeSent,
                   QWidget *parent = nullptr);

    ForgotPasswordState &state() { return *m_state; }

private:
    QWidget *emailForm();
    QWidget *phoneForm();
    void sendEmail();
    void sendPhone();
    void codeSent();

    ForgotPasswordState *m_state;
    std::function<void()> m_onBack;
    // Called with true once a code has gone out, just before m_onBack.
    std::function<void(bool)> m_onCodeSent;
    LoginTextField *m_email = nullptr;
    PhoneField *m_phone = nullptr;
    QWidget *m_emailForm = nullptr;
    QWidget *m_phoneForm = nullptr;
};

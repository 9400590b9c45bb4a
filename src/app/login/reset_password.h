#pragma once

#include <QWidget>

#include <functional>

class LoginTextField;
class PrimaryButton;
class ResetPasswordState;

// The password-reset sub-page: the 6-character code received and the new password twice.
class ResetPassword : public QWidget
{
    Q_OBJECT
public:
    explicit ResetPassword(std::function<void()> onBack, QWidget *parent = nullptr);

    ResetPasswordState &state() { return *m_state; }

private:
    void resetPassword();

    ResetPasswordState *m_state;
    std::function<void()> m_onBack;
    LoginTextField *m_code;
    LoginTextField *m_password;
    LoginTextField *m_confirmation;
    PrimaryButton *m_button;
};

/*
 * Declares the manager sign-in page widget, which creates its own state object as a child and
 * exposes it through state().
 */
#pragma once

#include <QWidget>

#include <functional>

class LoginTextField;
class PrimaryButton;
class UserLoginState;

// The manager's sign-in sub-page: e-mail and password.
class UserLogin : public QWidget
{
    Q_OBJECT
public:
    explicit UserLogin(std::function<void()> onBack, QWidget *parent = nullptr);

    UserLoginState &state() { return *m_state; }

private:
    void submit();

    UserLoginState *m_state;
    LoginTextField *m_email;
    LoginTextField *m_password;
    PrimaryButton *m_button;
};

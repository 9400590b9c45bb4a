/*
 * Declares the sub-user sign-in page, which owns its EmployeeLoginState as a child and keeps the
 * four controls that it wires together.
 */
#pragma once

#include <QWidget>

#include <functional>

class EmployeeLoginState;
class LoginTextField;
class PrimaryButton;

// The sub-user sign-in sub-page: company ID, e-mail and password.
class EmployeeLogin : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeLogin(std::function<void()> onBack, QWidget *parent = nullptr);

    // Returns the state created in the constructor as a child of this page.
    EmployeeLoginState &state() { return *m_state; }

private:
    void submit();

    EmployeeLoginState *m_state;
    LoginTextField *m_domain;
    LoginTextField *m_email;
    LoginTextField *m_password;
    PrimaryButton *m_button;
};

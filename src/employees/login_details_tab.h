#pragma once

#include <QHash>
#include <QWidget>

class EmployeeLoginSettingsState;
class FormTextField;
class QLabel;
class ToggleSwitch;

// The first tab of the login settings: the company id (read only), the e-mail and the password,
// then the role switches of the login's type: "Kendine tallet yazabilir" for an employee's own
// login, one switch per grantable permission for a user login.
class LoginDetailsTab : public QWidget
{
    Q_OBJECT
public:
    explicit LoginDetailsTab(EmployeeLoginSettingsState &state, QWidget *parent = nullptr);

    FormTextField *companyField() const { return m_company; }
    FormTextField *emailField() const { return m_email; }
    FormTextField *passwordField() const { return m_password; }
    // The switch of a role key, or null.
    ToggleSwitch *roleSwitch(const QString &key) const { return m_switches.value(key); }
    // The title shown beside the switch of a role key.
    QString roleTitle(const QString &key) const;
    // Whether the switch of the key shows for the login's type now.
    bool isRoleShown(const QString &key) const;

    // Runs the checks of the e-mail and the password; true when both pass.
    bool validate();

private:
    void addSwitch(const QString &key);
    void showSwitchesOfType();
    void retranslate();

    EmployeeLoginSettingsState &m_state;
    FormTextField *m_company;
    FormTextField *m_email;
    FormTextField *m_password;
    QWidget *m_switchArea;
    QHash<QString, ToggleSwitch *> m_switches;
    QHash<QString, QWidget *> m_switchRows;
    QHash<QString, QLabel *> m_switchTitles;
};

#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>

class EmployeeLoginSettingsState;
class LoginAccessTab;
class LoginDetailsTab;
class LoginTypeToggle;
class PhoneFormTitleBar;
class QTabWidget;
class QToolButton;
struct EmployeeModel;
struct RecordField;

// The sub-user login of an employee: its type ("Kullanıcı" or "Personel"), e-mail, password and
// permission switches, and the employees and projects it may see. It edits a copy of the login
// record and sends it whole; the window closes once the service has stored it.
class EmployeeLoginSettings : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 700;
    static constexpr qreal kWidth = 500;

    // Opens the window for the employee with its login record (empty when it has none), or raises
    // the one open for that employee. Returns at once.
    static void open(std::shared_ptr<const EmployeeModel> employee, const QJsonObject &loginRecord);

    EmployeeLoginSettings(std::shared_ptr<const EmployeeModel> employee, const QJsonObject &loginRecord,
                          const QString &windowKey, QWidget *parent = nullptr);
    ~EmployeeLoginSettings() override;

    // Moves to the first tab, checks it after 100 ms and sends the record when it passes.
    void save();
    // The fields as the form shows them: labels and the texts of their values.
    static QList<RecordField> recordFields();

    EmployeeLoginSettingsState &state() const { return *m_state; }
    LoginTypeToggle *typeToggle() const { return m_toggle; }
    QTabWidget *tabs() const { return m_tabs; }
    LoginDetailsTab *detailsTab() const { return m_details; }
    LoginAccessTab *employeesTab() const { return m_employees; }
    LoginAccessTab *projectsTab() const { return m_projects; }
    // The phone title bar's save icon; null on the other layouts.
    QToolButton *phoneSaveButton() const;

    static QString title();

private:
    void showTabsOfType();
    void selectEmployees();
    void selectProjects();
    void retranslate();

    std::unique_ptr<EmployeeLoginSettingsState> m_state;
    LoginTypeToggle *m_toggle;
    QTabWidget *m_tabs;
    LoginDetailsTab *m_details;
    LoginAccessTab *m_employees;
    LoginAccessTab *m_projects;
    QWidget *m_employeesPage; // in the tabs for user logins only
    PhoneFormTitleBar *m_phoneBar = nullptr;
    bool m_checking = false;
};

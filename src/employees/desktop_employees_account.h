#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>

class DesktopEmployeesAccountState;
class EmployeeAccountSummary;
class EmployeeProfileWidget;
class NavigatorMenu;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct EmployeeModel;

// The page of one employee, opened from a row of the employees page: his profile on the left, the
// chosen page (the monthly summary, his account movements, his folder of the document store) in
// the middle, and on the right the page menu followed by three actions: write timesheet entries,
// book a payment to him, take his account statement. The pushes of his record reach the profile,
// the summary and the actions in place. On the phone layout only the title and the summary show.
class DesktopEmployeesAccount : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopEmployeesAccount(std::shared_ptr<const EmployeeModel> employee,
                                     QWidget *parent = nullptr);
    ~DesktopEmployeesAccount() override;

    DesktopEmployeesAccountState &state() const { return *m_state; }
    EmployeeProfileWidget *profile() const { return m_profile; }
    QWidget *pageContent() const { return m_content; }
    QLabel *titleLabel() const { return m_title; }
    NavigatorMenu *menuEntry(const QString &page) const { return m_entries.value(page); }
    QList<NavigatorMenu *> menuEntries() const;
    QPushButton *talletButton() const { return m_tallet; }
    QPushButton *paymentButton() const { return m_payment; }
    QPushButton *statementButton() const { return m_statement; }

    // Opens the statement dialog of the shown employee over `context`.
    void showDownloadOptionsDialog(QWidget *context);

private:
    QWidget *rightPanel();
    QPushButton *actionButton(char32_t icon, const QColor &colour, void (DesktopEmployeesAccount::*act)());
    void addTallet();
    void addPayment();
    void takeStatement();
    QWidget *buildPage(const QString &key);
    QString shownPage() const;
    void showBody();
    void showEmployee();
    void retranslate();

    std::unique_ptr<DesktopEmployeesAccountState> m_state;
    EmployeeProfileWidget *m_profile = nullptr;
    QLabel *m_title;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_content = nullptr;
    QHash<QString, NavigatorMenu *> m_entries;
    QPushButton *m_tallet = nullptr;
    QPushButton *m_payment = nullptr;
    QPushButton *m_statement = nullptr;
};

#pragma once

#include <QWidget>

#include <memory>

class BalanceDisplayWidget;
class EmployeeProfileState;
class ProfilAvatarWidget;
class ProfileItem;
class ProgressSpinner;
class QLabel;
class QToolButton;
struct EmployeeModel;

// The left panel of an employee's page: the photo with its edit button, the name and the balances,
// then the state of the employee's access to the program with the button to its login settings,
// and the personal, contact and work data. The data shown come from `setEmployee`; the login lookup
// and the two buttons act on the employee as the pushes last reported it.
class EmployeeProfileWidget : public QWidget
{
    Q_OBJECT
public:
    // The rows under the access row, in their order.
    enum Row {
        IdRow,
        NameRow,
        EmailRow,
        GenderRow,
        PhonesRow,
        IdentityRow,
        InsuranceRow,
        RegistrationRow,
        BirthRow,
        AddressRow,
        DescriptionRow,
        SkillsRow,
        RatesRow,
        ArchiveRow,
        RowCount
    };

    explicit EmployeeProfileWidget(std::shared_ptr<const EmployeeModel> employee, QWidget *parent = nullptr);
    ~EmployeeProfileWidget() override;

    // The employee to show, as the page holds it now.
    void setEmployee(std::shared_ptr<const EmployeeModel> employee);

    EmployeeProfileState &state() const { return *m_state; }
    ProfileItem *accessRow() const { return m_access; }
    ProfileItem *row(Row row) const { return m_rows.at(row); }
    QToolButton *accessButton() const { return m_accessButton; }
    QToolButton *editButton() const { return m_editButton; }
    ProgressSpinner *spinner() const { return m_spinner; }
    ProfilAvatarWidget *avatar() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }
    BalanceDisplayWidget *balance() const { return m_balance; }

    // "-" for nothing, else the local date in the numeric pattern of the language.
    static QString formatDate(std::optional<qint64> milliseconds);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopSection();
    void start();
    void showEmployee();
    void showAccess();
    void showEditAccessDialog();
    void retranslate();

    std::shared_ptr<const EmployeeModel> m_employee;
    std::unique_ptr<EmployeeProfileState> m_state;
    bool m_started = false;
    bool m_accessButtonShown = true;
    ProfilAvatarWidget *m_avatar = nullptr;
    QToolButton *m_editButton = nullptr;
    QLabel *m_name = nullptr;
    BalanceDisplayWidget *m_balance = nullptr;
    ProfileItem *m_access;
    QToolButton *m_accessButton;
    ProgressSpinner *m_spinner;
    QList<ProfileItem *> m_rows;
};

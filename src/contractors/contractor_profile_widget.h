#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class BalanceDisplayWidget;
class ProfileItem;
class QLabel;
class QToolButton;
struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;

// The left panel of the contractor pages. Contractor mode (on the contractor's page): the
// contractor's avatar with its edit button, the name, and the contractor's data as rows ("-" when
// absent); the e-mail address and the phones open as "mailto:" and "tel:" links. Link mode (on a
// project link's page, when both the project and the link are given): the project's avatar with the
// contractor's overlapping it, the contractor's name, the link's balance and the project, the
// contractor and the link's description. The page hands it new values with `setValues`.
class ContractorProfileWidget : public QWidget
{
    Q_OBJECT
public:
    // The rows of contractor mode, then those of link mode.
    enum Item {
        Id,
        Name,
        Email,
        Phone,
        Description,
        Currency,
        Archive,
        Project,
        Contractor,
        LinkDescription
    };

    ContractorProfileWidget(std::shared_ptr<const ContractorModel> contractor,
                            std::shared_ptr<const ProjectModel> project = {},
                            std::shared_ptr<const ProjectContractorsModel> link = {},
                            QWidget *parent = nullptr);
    ~ContractorProfileWidget() override;

    // New values of the same mode.
    void setValues(std::shared_ptr<const ContractorModel> contractor,
                   std::shared_ptr<const ProjectModel> project,
                   std::shared_ptr<const ProjectContractorsModel> link);

    bool isLinkMode() const { return m_linkMode; }
    QLabel *nameLabel() const { return m_name; }
    // Null in contractor mode.
    BalanceDisplayWidget *balanceView() const { return m_balance; }
    // Null in link mode.
    QToolButton *editButton() const { return m_edit; }
    // The row of an item; null when the mode has no such row.
    ProfileItem *row(Item item) const;

private:
    QWidget *buildTopSection();
    void addRow(Item item, char32_t icon, QWidget *list);
    void showValues();
    void showContractorRows(const ContractorModel &contractor);
    void retranslate();

    std::shared_ptr<const ContractorModel> m_contractor;
    std::shared_ptr<const ProjectModel> m_project;
    std::shared_ptr<const ProjectContractorsModel> m_link;
    const bool m_linkMode;
    QLabel *m_name;
    BalanceDisplayWidget *m_balance = nullptr;
    QToolButton *m_edit = nullptr;
    QHash<int, ProfileItem *> m_rows;
};

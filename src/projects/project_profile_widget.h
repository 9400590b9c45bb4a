#pragma once

#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class BalanceDisplayWidget;
class FlowLayout;
class QLabel;
class QToolButton;
struct ProjectModel;

// The left panel of the project page: the project's avatar with its edit button, the capitalised
// name, the balance, and the project's data as rows of a label over a value ("-" when there is
// none). The e-mail address and the phones open as "mailto:" and "tel:" links. The panel follows
// the page's project in place.
class ProjectProfileWidget : public QWidget
{
    Q_OBJECT
public:
    // The rows of the project's data.
    enum class Item {
        id,
        owner,
        email,
        currency,
        description,
        companyTitle,
        taxOffice,
        taxNumber,
        companyAddress,
        archive
    };

    explicit ProjectProfileWidget(RecordObservable<ProjectModel> &project, QWidget *parent = nullptr);

    QToolButton *editButton() const { return m_edit; }
    QLabel *nameLabel() const { return m_name; }
    BalanceDisplayWidget *balanceView() const { return m_balance; }
    QLabel *valueOf(Item item) const;
    QWidget *phoneRow() const { return m_phoneRow; }
    QList<QToolButton *> phoneChips() const { return m_chips; }
    QLabel *billingHeading() const { return m_billingHeading; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        Item item;
        QWidget *row = nullptr;
        QLabel *label = nullptr;
        QLabel *value = nullptr;
    };

    QWidget *buildAvatar();
    Row &addRow(Item item, char32_t icon, QWidget *list);
    void showProject(const ProjectModel &project);
    void showPhones(const QStringList &phones);
    void retranslate();

    RecordObservable<ProjectModel> &m_project;
    QToolButton *m_edit = nullptr;
    QLabel *m_name;
    BalanceDisplayWidget *m_balance;
    QList<Row> m_rows;
    QWidget *m_phoneRow = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QWidget *m_chipArea = nullptr;
    FlowLayout *m_chipFlow = nullptr;
    QList<QToolButton *> m_chips;
    QLabel *m_billingHeading = nullptr;
    QLabel *m_archiveIcon = nullptr;
};

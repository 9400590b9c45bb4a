#pragma once

#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class ListHeaderBar;
class NoData;
class PaymentsListModel;
class QListView;
class QMenu;
class QStackedLayout;
class QToolButton;
struct ContractorModel;
struct LedgerModel;
struct ProjectContractorsModel;

// The "Ödemeler" tab of a contractor's project link: the ledger records booked to the link, a payment
// added from the main account (any user may), and a row's menu to edit or delete a payment (each
// entry only with its permission). The list belongs to the link's page; the tab never changes it: a
// booked, edited or deleted payment shows once the service's push has reached the page's list.
class ContractorPaymentsWidget : public QWidget
{
    Q_OBJECT
public:
    ContractorPaymentsWidget(std::shared_ptr<const ProjectContractorsModel> link,
                             std::shared_ptr<const ContractorModel> contractor,
                             RecordList<LedgerModel> &payments, QWidget *parent = nullptr);
    ~ContractorPaymentsWidget() override;

    // The page's current link and contractor after a push of either.
    void setValues(std::shared_ptr<const ProjectContractorsModel> link,
                   std::shared_ptr<const ContractorModel> contractor);

    // The row whose menu is open, -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }

    // Opens the ledger form for a payment to the link.
    void showAddPaymentDialog();
    // Opens the ledger editor on the payment of `row`.
    void showEditPaymentDialog(int row);
    // Asks for confirmation, then archives the payment of `row`.
    void archivePayment(int row);
    // The row's menu at `globalPos`; the row is marked while it is open.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

    QListView *listView() const { return m_list; }
    PaymentsListModel *model() const { return m_model; }
    NoData *noData() const { return m_noData; }
    ListHeaderBar *header() const { return m_header; }
    QToolButton *addButton() const;

    // The title of the payment editor.
    static QString editTitle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tap(int row);
    void showListOrEmpty();
    void retranslate();

    std::shared_ptr<const ProjectContractorsModel> m_link;
    std::shared_ptr<const ContractorModel> m_contractor;
    Observable<int> m_menuRow{-1};
    PaymentsListModel *m_model;
    ListHeaderBar *m_header;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
};

#pragma once

#include "project_widgets/ledger_tab_widget.h"

class PaymentsListModel;
struct ContractorModel;
struct ProjectContractorsModel;

// The "Ödemeler" tab of a contractor's project link: the ledger records booked to the link, a payment
// added from the main account (any user may), and a row's menu to edit or delete a payment (each
// entry only with its permission). The list belongs to the link's page; the tab never changes it: a
// booked, edited or deleted payment shows once the service's push has reached the page's list. Once
// the service has archived a payment the balances of the link, its contractor and its project are
// recomputed.
class ContractorPaymentsWidget : public LedgerTabWidget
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

    // Opens the ledger form for a payment to the link.
    void showAddDialog() override;
    PaymentsListModel *model() const { return m_model; }

protected:
    QString headerTitle() const override;
    QString addText() const override;
    QString deleteTitle() const override;
    QString deleteQuestion() const override;
    void openEditor(const LedgerModel &entry) override;
    QWidget *previewRow(std::shared_ptr<const LedgerModel> entry) const override;
    std::function<void()> afterArchive() const override;

private:
    std::shared_ptr<const ProjectContractorsModel> m_link;
    std::shared_ptr<const ContractorModel> m_contractor;
    PaymentsListModel *m_model;
};

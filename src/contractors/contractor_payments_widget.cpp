/*
 * Fills in the ledger tab base for a contractor's project link. The rows come from a
 * PaymentsListModel over the page's payments list; adding opens the ledger form fixed to the link,
 * editing opens the ledger editor, and the archive hook recomputes balances. setValues only
 * replaces the link and contractor that these hooks read, so each later add or delete uses the
 * page's latest values.
 */
#include "contractors/contractor_payments_widget.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "accounts/ledger_form_titles.h"
#include "project_widgets/payment_row_delegate.h"
#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "server/balance_update.h"
#include "utils/app_locale.h"

#include <QListView>

ContractorPaymentsWidget::ContractorPaymentsWidget(std::shared_ptr<const ProjectContractorsModel> link,
                                                   std::shared_ptr<const ContractorModel> contractor,
                                                   RecordList<LedgerModel> &payments, QWidget *parent)
    : LedgerTabWidget(nullptr, parent), m_link(std::move(link)), m_contractor(std::move(contractor)),
      m_model(new PaymentsListModel(payments, this))
{
    setObjectName(QStringLiteral("payments"));
    // The row getter reads m_model and the delegate reads menuRow() at call time, not at setup, so
    // both follow the current rows.
    setRows(
        m_model, [this](int row) { return m_model->record(row); },
        new PaymentRowDelegate([this] { return menuRow().value(); }, listView()));
    retranslate();
}

ContractorPaymentsWidget::~ContractorPaymentsWidget() = default;

void ContractorPaymentsWidget::setValues(std::shared_ptr<const ProjectContractorsModel> link,
                                         std::shared_ptr<const ContractorModel> contractor)
{
    m_link = std::move(link);
    m_contractor = std::move(contractor);
}

void ContractorPaymentsWidget::showAddDialog()
{
    // Without a link id there is nothing to book the payment to, so the press does nothing.
    if (!m_link || !m_link->id)
        return;
    LedgerAdd::Options options;
    // Target selection is disabled, so the payment stays booked to this link's id.
    options.targetEnabled = false;
    LedgerAdd::open(QStringLiteral("accounts/main"), *m_link->id, false, SourceListType::accounts,
                    SourceListType::projectcontractors, &paymentAddTitle, options);
}

void ContractorPaymentsWidget::openEditor(const LedgerModel &entry)
{
    // Payments open in the editor under the payment edit title; the two false flags are passed as
    // the add form's third argument is.
    LedgerEdit::open(entry, false, false, &paymentEditTitle);
}

QWidget *ContractorPaymentsWidget::previewRow(std::shared_ptr<const LedgerModel> entry) const
{
    return new ProjectPaymentListItem(std::move(entry), false, false, {});
}

std::function<void()> ContractorPaymentsWidget::afterArchive() const
{
    // The link, its contractor and its project as they stand when the delete is confirmed.
    const std::optional<QString> contractorId = m_contractor ? m_contractor->id : std::nullopt;
    const std::optional<QString> linkId = m_link ? m_link->id : std::nullopt;
    const std::optional<QString> projectId = m_link ? m_link->projectId : std::nullopt;
    return [contractorId, linkId, projectId] { updateBalances(contractorId, linkId, projectId); };
}

QString ContractorPaymentsWidget::headerTitle() const
{
    return AppLocale().getLang(QStringLiteral("Ödemeler"), QStringLiteral("L628"));
}

QString ContractorPaymentsWidget::addText() const
{
    return paymentAddTitle();
}

QString ContractorPaymentsWidget::deleteTitle() const
{
    return AppLocale().getLang(QStringLiteral("Ödeme Sil"), QStringLiteral("L626"));
}

QString ContractorPaymentsWidget::deleteQuestion() const
{
    return AppLocale().getLang(QStringLiteral("Bu ödemeyi silmek istediğinizden emin misiniz?"),
                               QStringLiteral("L95"));
}

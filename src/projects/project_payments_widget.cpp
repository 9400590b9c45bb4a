/*
 * Fills a project's payments tab the same way the expenses tab is filled. It uses a
 * LedgerByDateListModel built with PaymentsListModel::describe, and ProjectPaymentListItem paints
 * the rows. Besides the text, dialog and preview overrides, it supplies afterArchive, the base
 * class's hook that runs once a payment has been archived.
 */
#include "projects/project_payments_widget.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "accounts/ledger_form_titles.h"
#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "project_widgets/record_row_delegate.h"
#include "projects/ledger_by_date_list_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "utils/app_locale.h"

#include <QListView>

ProjectPaymentsWidget::ProjectPaymentsWidget(std::shared_ptr<const ProjectModel> project,
                                             RecordList<LedgerModel> &payments, QWidget *parent)
    : LedgerTabWidget(std::move(project), parent),
      m_model(new LedgerByDateListModel(payments, &PaymentsListModel::describe, this))
{
    setObjectName(QStringLiteral("payments"));
    setRows(
        m_model, [this](int row) { return m_model->record(row); },
        new RecordRowDelegate<LedgerModel>(
            [this](const QModelIndex &index) { return m_model->record(index.row()); },
            &ProjectPaymentListItem::paint, ProjectPaymentListItem::kHeight,
            [this] { return menuRow().value(); }, listView()));
    retranslate();
}

void ProjectPaymentsWidget::showAddDialog()
{
    // With no project or no project id there is no add dialog, since the project is one end of
    // every payment.
    if (!m_project || !m_project->id)
        return;
    LedgerAdd::Options options;
    // The project end is fixed, so the source field is disabled here, where the expenses tab
    // disables the target instead.
    options.sourceEnabled = false;
    if (!m_project->defaultCurrency.isEmpty())
        options.selectedCurrency = m_project->defaultCurrency;
    // The project id comes first and the main account second, the reverse of the expenses tab.
    LedgerAdd::open(*m_project->id, QStringLiteral("accounts/main"), false, SourceListType::projects,
                    SourceListType::accounts, &paymentAddTitle, options);
}

void ProjectPaymentsWidget::openEditor(const LedgerModel &entry)
{
    LedgerEdit::Options options;
    options.sourceEnabled = false;
    LedgerEdit::open(entry, false, true, &paymentEditTitle, options);
}

QWidget *ProjectPaymentsWidget::previewRow(std::shared_ptr<const LedgerModel> entry) const
{
    return new ProjectPaymentListItem(std::move(entry), false, false, {});
}

std::function<void()> ProjectPaymentsWidget::afterArchive() const
{
    // Only the id is captured, copied by value, so the callback does not read m_project later and
    // still has the id if the widget is gone by then. With no project it passes nullopt.
    const std::optional<QString> projectId = m_project ? m_project->id : std::nullopt;
    // Only the third argument, the project id, is set; the other two stay empty.
    return [projectId] { updateBalances(std::nullopt, std::nullopt, projectId); };
}

QString ProjectPaymentsWidget::headerTitle() const
{
    return AppLocale().getLang(QStringLiteral("Ödemeler"), QStringLiteral("L628"));
}

QString ProjectPaymentsWidget::addText() const
{
    return paymentAddTitle();
}

QString ProjectPaymentsWidget::deleteTitle() const
{
    return AppLocale().getLang(QStringLiteral("Ödeme Sil"), QStringLiteral("L626"));
}

QString ProjectPaymentsWidget::deleteQuestion() const
{
    return AppLocale().getLang(QStringLiteral("Bu ödemeyi silmek istediğinizden emin misiniz?"),
                               QStringLiteral("L95"));
}

/*
 * Fills a project's expenses tab. The constructor wraps the shared expense list in an
 * ExpensesListModel and hands it to LedgerTabWidget::setRows, together with a delegate that paints
 * each record through ProjectExpensesListItem::paint. From then on the base class calls back into
 * the overrides here for the header and delete texts, the add and edit dialogs and the delete
 * preview. The model is parented to the widget, so it lives exactly as long as the tab.
 */
#include "projects/project_expenses_widget.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "project_widgets/record_row_delegate.h"
#include "projects/expenses_list_model.h"
#include "projects/project_expenses_list_item.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "utils/app_locale.h"

#include <QListView>

ProjectExpensesWidget::ProjectExpensesWidget(std::shared_ptr<const ProjectModel> project,
                                             RecordList<LedgerModel> &expenses, QWidget *parent)
    : LedgerTabWidget(std::move(project), parent), m_model(new ExpensesListModel(expenses, this))
{
    setObjectName(QStringLiteral("expenses"));
    // Every lambda here reads its record from m_model by row, so the frame's row actions and the
    // painting delegate always see the same record for a given row.
    setRows(
        m_model, [this](int row) { return m_model->record(row); },
        new RecordRowDelegate<LedgerModel>(
            [this](const QModelIndex &index) { return m_model->record(index.row()); },
            &ProjectExpensesListItem::paint, ProjectExpensesListItem::kHeight,
            [this] { return menuRow().value(); }, listView()));
    retranslate();
}

QString ProjectExpensesWidget::expenseAddTitle()
{
    return AppLocale().getLang(QStringLiteral("Masraf Ekle"), QStringLiteral("L304"));
}

QString ProjectExpensesWidget::editTitle()
{
    return AppLocale().getLang(QStringLiteral("Masraf Düzenle"), QStringLiteral("L648"));
}

void ProjectExpensesWidget::showAddDialog()
{
    // With no project, or one without an id, there is nothing to book the expense against, so the
    // add action does nothing.
    if (!m_project || !m_project->id)
        return;
    LedgerAdd::Options options;
    options.isExpense = true;
    options.targetEnabled = false;
    // An empty default currency leaves the dialog's own currency choice untouched.
    if (!m_project->defaultCurrency.isEmpty())
        options.selectedCurrency = m_project->defaultCurrency;
    // Compared with the payments tab, the main account and the project id trade places. The
    // disabled field is also the target here rather than the source.
    LedgerAdd::open(QStringLiteral("accounts/main"), *m_project->id, false, SourceListType::accounts,
                    SourceListType::projects, &ProjectExpensesWidget::expenseAddTitle, options);
}

void ProjectExpensesWidget::openEditor(const LedgerModel &entry)
{
    LedgerEdit::Options options;
    options.isExpense = true;
    // The title is passed as a plain function pointer, which is why editTitle and expenseAddTitle
    // are static.
    LedgerEdit::open(entry, false, false, &ProjectExpensesWidget::editTitle, options);
}

QWidget *ProjectExpensesWidget::previewRow(std::shared_ptr<const LedgerModel> entry) const
{
    return new ProjectExpensesListItem(std::move(entry), false, false, {});
}

QString ProjectExpensesWidget::headerTitle() const
{
    return AppLocale().getLang(QStringLiteral("Masraflar Listesi"), QStringLiteral("L308"));
}

QString ProjectExpensesWidget::addText() const
{
    return expenseAddTitle();
}

QString ProjectExpensesWidget::deleteTitle() const
{
    return AppLocale().getLang(QStringLiteral("Masraf Sil"), QStringLiteral("L305"));
}

QString ProjectExpensesWidget::deleteQuestion() const
{
    return AppLocale().getLang(QStringLiteral("Bu masrafı silmek istediğinizden emin misiniz?"),
                               QStringLiteral("L87"));
}

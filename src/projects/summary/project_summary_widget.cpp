/*
 * Builds the project summary tab: a header bar over a scroll area holding five cards in one
 * column, kept current from the page's observables. Changes to the lists, the project, the loaded
 * flag, the employee list, the language or the theme call scheduleRefresh. It merges any number of
 * changes in one event-loop turn into a single refresh. refresh recomputes every card from the
 * current values and marks all cards as awaiting while the lists are not loaded.
 */
#include "projects/summary/project_summary_widget.h"

#include "projects/summary/balance_card.h"
#include "projects/summary/contractor_card.h"
#include "projects/summary/duration_card.h"
#include "projects/summary/expense_card.h"
#include "projects/summary/timesheet_card.h"
#include "reports/project_summary_sums.h"
#include "shell/controls/list_header_bar.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ProjectSummaryWidget::ProjectSummaryWidget(RecordObservable<ProjectModel> &project,
                                           RecordList<LedgerModel> &payments,
                                           RecordList<LedgerModel> &expenses,
                                           RecordList<LedgerModel> &timesheets, RecordList<TasksModel> &tasks,
                                           RecordList<ProjectContractorsModel> &projectContractors,
                                           Observable<bool> *loaded, QWidget *parent)
    : QWidget(parent), m_project(project), m_payments(payments), m_expenses(expenses),
      m_timesheets(timesheets), m_tasks(tasks), m_links(projectContractors), m_loaded(loaded)
{
    auto *header = new ListHeaderBar(this);
    // The header's add button has no use on this tab and is hidden.
    header->addButton()->hide();
    m_title = header->title();

    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    // There is no bottom margin; the spacing and stretch added after the cards give the bottom gap
    // and keep short content at the top.
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(16);
    m_balance = new BalanceCard(cards);
    m_expense = new ExpenseSummaryCard(cards);
    m_timesheet = new TimesheetCard(cards);
    m_duration = new DurationCard(cards);
    m_contractor = new ContractorCard(cards);
    for (QWidget *card : {static_cast<QWidget *>(m_balance), static_cast<QWidget *>(m_expense),
                          static_cast<QWidget *>(m_timesheet), static_cast<QWidget *>(m_duration),
                          static_cast<QWidget *>(m_contractor)})
        column->addWidget(card);
    column->addSpacing(16);
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("summaryScroll"));
    // Resizable so the cards take the viewport's width; with horizontal scrolling off, the content
    // must fit that width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(cards);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(scroll, 1);

    // Every source schedules a refresh rather than running one, so a burst of changes is
    // recomputed once.
    const auto later = [this] { scheduleRefresh(); };
    m_project.listen(this, later);
    m_payments.listen(this, later);
    m_expenses.listen(this, later);
    m_timesheets.listen(this, later);
    m_tasks.listen(this, later);
    m_links.listen(this, later);
    // loaded is optional; without it the cards are never marked as awaiting.
    if (m_loaded)
        m_loaded->listen(this, later);
    employeeList().listen(this, later);
    lang().listen(this, later);
    connect(&Theme::instance(), &Theme::changed, this, later);
    // The first refresh runs at once, so the cards are filled before the widget is first shown.
    refresh();
}

void ProjectSummaryWidget::scheduleRefresh()
{
    // A refresh is already queued, and it will read the latest values anyway.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // A zero-delay timer runs after the current events; with this as context, the call is dropped
    // if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void ProjectSummaryWidget::refresh()
{
    // The flag is cleared first, so changes raised during the refresh schedule another one.
    m_refreshPending = false;
    m_title->setText(AppLocale().getLang(QStringLiteral("Özet"), QStringLiteral("L632")));
    const std::shared_ptr<ProjectModel> project = m_project.value();
    // Without a project, or with an empty default currency, amounts are shown in TRY.
    const QString currency =
        project && !project->defaultCurrency.isEmpty() ? project->defaultCurrency : QStringLiteral("TRY");
    // The balance card gets what the work items are worth against what was paid.
    m_balance->setAmounts(ProjectSummarySums::workItemsTotal(m_tasks.value()),
                          ProjectSummarySums::totalValue(m_payments.value()), currency);
    m_expense->setExpenses(m_expenses.value(), currency);
    m_timesheet->setTimesheets(m_timesheets.value(), currency);
    m_duration->setTimesheets(m_timesheets.value());
    m_contractor->setLinks(m_links.value(), currency);
    // The cards await only when a loaded flag exists and is false.
    const bool awaiting = m_loaded && !m_loaded->value();
    for (BaseSummaryCard *card : std::initializer_list<BaseSummaryCard *>{m_balance, m_expense, m_timesheet,
                                                                          m_duration, m_contractor})
        card->setAwaitingService(awaiting);
}

#pragma once

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "utils/global_state.h"

#include <QWidget>

class BalanceCard;
class ContractorCard;
class DurationCard;
class ExpenseSummaryCard;
class QLabel;
class QScrollArea;
class TimesheetCard;

// The "Özet" tab of the project page: five cards that digest the page's lists. Every figure is
// computed again from the lists whenever one of them, the project, the employees, the language or
// the theme changes (once per turn of the event loop); the cards keep nothing themselves. While the
// page's lists are not loaded (`loaded` false: the service away, or its answer not come yet) the
// cards show that their figures are awaited; without `loaded` the lists are taken as loaded.
class ProjectSummaryWidget : public QWidget
{
    Q_OBJECT
public:
    ProjectSummaryWidget(RecordObservable<ProjectModel> &project, RecordList<LedgerModel> &payments,
                         RecordList<LedgerModel> &expenses, RecordList<LedgerModel> &timesheets,
                         RecordList<TasksModel> &tasks,
                         RecordList<ProjectContractorsModel> &projectContractors,
                         Observable<bool> *loaded = nullptr, QWidget *parent = nullptr);

    BalanceCard *balanceCard() const { return m_balance; }
    ExpenseSummaryCard *expenseCard() const { return m_expense; }
    TimesheetCard *timesheetCard() const { return m_timesheet; }
    DurationCard *durationCard() const { return m_duration; }
    ContractorCard *contractorCard() const { return m_contractor; }
    QLabel *title() const { return m_title; }

    // Computes every figure now.
    void refresh();

private:
    void scheduleRefresh();

    RecordObservable<ProjectModel> &m_project;
    RecordList<LedgerModel> &m_payments;
    RecordList<LedgerModel> &m_expenses;
    RecordList<LedgerModel> &m_timesheets;
    RecordList<TasksModel> &m_tasks;
    RecordList<ProjectContractorsModel> &m_links;
    Observable<bool> *m_loaded;
    QLabel *m_title;
    BalanceCard *m_balance;
    ExpenseSummaryCard *m_expense;
    TimesheetCard *m_timesheet;
    DurationCard *m_duration;
    ContractorCard *m_contractor;
    bool m_refreshPending = false;
};

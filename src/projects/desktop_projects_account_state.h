#pragma once

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <memory>

class LoadPushQueue;

// What the project page shows and its tabs read: the project, kept current from its pushes, and six
// lists of its own that five filtered loads fill and the pushes keep current. Pushes that arrive
// while the loads run wait for them; after a reconnection of the push channel the loads run again.
// Pushed records are the service's shared instances: the page places them in its lists and never
// changes them.
class DesktopProjectsAccountState : public QObject
{
    Q_OBJECT
public:
    // The tab keys in menu order.
    static const QStringList &tabKeys();

    explicit DesktopProjectsAccountState(std::shared_ptr<ProjectModel> project, QObject *parent = nullptr);
    ~DesktopProjectsAccountState() override;

    // Starts the loads and registers the push listeners; returns at once.
    void start();

    RecordObservable<ProjectModel> &project() { return m_project; }
    QString projectId() const;
    RecordList<LedgerModel> &payments() { return m_payments; }
    RecordList<LedgerModel> &expenses() { return m_expenses; }
    RecordList<LedgerModel> &timesheets() { return m_timesheets; }
    RecordList<TasksModel> &tasks() { return m_tasks; }
    RecordList<ProposalModel> &proposals() { return m_proposals; }
    RecordList<ProjectContractorsModel> &contractorLinks() { return m_contractorLinks; }

    Observable<bool> &loading();
    // Whether the load of the list a tab shows has answered since the page opened; null for a tab
    // without a list of the page's own. Until it has, the tab shows that it awaits the service.
    Observable<bool> *answered(const QString &tabKey);
    Observable<QString> &selectedTab() { return m_selectedTab; }
    LoadPushQueue &queue() { return *m_queue; }

private:
    QFuture<void> loadAllData(QObject *context);
    QFuture<void> loadTasks(QObject *context);
    QFuture<void> loadLedger(QObject *context);
    QFuture<void> loadTallet(QObject *context);
    QFuture<void> loadContractors(QObject *context);
    QFuture<void> loadProposal(QObject *context);

    void onLedgerPushed(const std::shared_ptr<LedgerModel> &entry);
    void onTaskPushed(const std::shared_ptr<TasksModel> &task);
    void onContractorLinkPushed(const std::shared_ptr<ProjectContractorsModel> &link);
    void onProposalPushed(const std::shared_ptr<ProposalModel> &proposal);

    RecordObservable<ProjectModel> m_project;
    RecordList<LedgerModel> m_payments;
    RecordList<LedgerModel> m_expenses;
    RecordList<LedgerModel> m_timesheets;
    RecordList<TasksModel> m_tasks;
    RecordList<ProposalModel> m_proposals;
    RecordList<ProjectContractorsModel> m_contractorLinks;
    RecordIdIndex<LedgerModel> m_paymentRows{m_payments};
    RecordIdIndex<LedgerModel> m_expenseRows{m_expenses};
    RecordIdIndex<LedgerModel> m_timesheetRows{m_timesheets};
    RecordIdIndex<TasksModel> m_taskRows{m_tasks};
    RecordIdIndex<ProposalModel> m_proposalRows{m_proposals};
    RecordIdIndex<ProjectContractorsModel> m_contractorLinkRows{m_contractorLinks};
    Observable<bool> m_tasksAnswered{false};
    Observable<bool> m_ledgerAnswered{false}; // payments and expenses
    Observable<bool> m_talletAnswered{false};
    Observable<bool> m_contractorsAnswered{false};
    Observable<bool> m_proposalsAnswered{false};
    Observable<QString> m_selectedTab{QStringLiteral("summary")};
    LoadPushQueue *m_queue;
};

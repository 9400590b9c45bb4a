#pragma once

#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <memory>

class LoadPushQueue;

// What the page of a contractor's project link shows: the project, the link and the contractor,
// kept current from their pushes, and two lists of its own that two filtered loads fill and the
// pushes keep current: the ledger records booked to the link (newest first, by date and then
// creation, after every load and every push) and the link's work items. Pushes that reach the lists
// while the loads run wait for them; after a reconnection of the push channel the loads run again
// and the link and the contractor are taken anew from the reloaded global lists. Pushed records are
// the service's shared instances: the page places them and never changes them.
class DesktopProjectContractorAccountState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 300;

    // The tab keys in menu order.
    static const QStringList &tabKeys();

    DesktopProjectContractorAccountState(std::shared_ptr<ProjectModel> project,
                                         std::shared_ptr<ProjectContractorsModel> link,
                                         std::shared_ptr<ContractorModel> contractor,
                                         QObject *parent = nullptr);
    ~DesktopProjectContractorAccountState() override;

    // Starts the loads and registers the push listeners; returns at once.
    void start();

    const std::shared_ptr<ProjectModel> &project() const { return m_project; }
    RecordObservable<ProjectContractorsModel> &link() { return m_link; }
    RecordObservable<ContractorModel> &contractor() { return m_contractor; }
    QString linkId() const;
    RecordList<LedgerModel> &payments() { return m_payments; }
    RecordList<TasksModel> &tasks() { return m_tasks; }

    Observable<bool> &loading();
    // Whether the load of the list a tab shows has answered since the page opened (a later run that
    // fails leaves it so); null for an unknown tab.
    Observable<bool> *answered(const QString &tabKey);
    Observable<QString> &currentTab() { return m_currentTab; }
    LoadPushQueue &queue() { return *m_queue; }

    // The debounce tag of one of the page's refreshes: the shared name with this page's own suffix,
    // so that two link pages open at once never cancel each other's refresh.
    QString debounceTag(const QString &worker) const;

Q_SIGNALS:
    // The project, the link or the contractor has changed: emitted 300 ms after the last of a burst
    // of pushes, and at once after a reconnection.
    void panelChanged();

private:
    QFuture<void> loadAllData(QObject *context);
    QFuture<void> loadPayments(QObject *context);
    QFuture<void> loadTasks(QObject *context);

    void onLedgerPushed(const std::shared_ptr<LedgerModel> &entry);
    void onTaskPushed(const std::shared_ptr<TasksModel> &task);
    void retakeFromGlobalLists();
    void refreshPanel(const QString &worker);

    std::shared_ptr<ProjectModel> m_project;
    RecordObservable<ProjectContractorsModel> m_link;
    RecordObservable<ContractorModel> m_contractor;
    RecordList<LedgerModel> m_payments;
    RecordList<TasksModel> m_tasks;
    RecordIdIndex<LedgerModel> m_paymentRows{m_payments};
    RecordIdIndex<TasksModel> m_taskRows{m_tasks};
    Observable<bool> m_tasksAnswered{false};
    Observable<bool> m_paymentsAnswered{false};
    Observable<QString> m_currentTab{QStringLiteral("tasks")};
    QString m_tagSuffix;
    LoadPushQueue *m_queue;
};

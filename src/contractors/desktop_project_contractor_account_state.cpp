#include "contractors/desktop_project_contractor_account_state.h"

#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "server/read_records.h"
#include "server/server.h"

#include <algorithm>

namespace {

// An archived record leaves the list (every row with its id); any other replaces the row with its
// "_id" or is appended. Whether a record was appended.
template<typename Record>
bool place(RecordList<Record> &list, RecordIdIndex<Record> &rows, const std::shared_ptr<Record> &record)
{
    const QString id = recordId(*record);
    if (record->archived.value_or(false)) {
        for (qsizetype row = rows.rowOf(id); row >= 0; row = rows.rowOf(id))
            list.removeAt(row);
        return false;
    }
    const bool isNew = rows.rowOf(id) < 0;
    rows.upsert(record);
    return isNew;
}

QJsonObject linkQuery(const QString &collection, const QString &query, const QString &id)
{
    return {{"collection", collection}, {"query", query}, {"vars", QJsonObject{{"id", id}}}};
}

template<typename Record> std::shared_ptr<Record> findById(const RecordList<Record> &list, const QString &id)
{
    for (const std::shared_ptr<Record> &record : list.value()) {
        if (record && recordId(*record) == id)
            return record;
    }
    return nullptr;
}

} // namespace

const QStringList &DesktopProjectContractorAccountState::tabKeys()
{
    static const QStringList keys{"tasks", "payments"};
    return keys;
}

DesktopProjectContractorAccountState::DesktopProjectContractorAccountState(
    std::shared_ptr<ProjectModel> project, std::shared_ptr<ProjectContractorsModel> link,
    std::shared_ptr<ContractorModel> contractor, QObject *parent)
    : QObject(parent), m_project(std::move(project)), m_link(std::move(link)),
      m_contractor(std::move(contractor)),
      m_queue(new LoadPushQueue([this](QObject *context) { return loadAllData(context); }, this))
{
    static quint64 pages = 0;
    m_tagSuffix = QString::number(++pages);
}

DesktopProjectContractorAccountState::~DesktopProjectContractorAccountState() = default;

QString DesktopProjectContractorAccountState::linkId() const
{
    return m_link.value() ? m_link.value()->id.value_or(QString()) : QString();
}

Observable<bool> &DesktopProjectContractorAccountState::loading()
{
    return m_queue->loading();
}

QString DesktopProjectContractorAccountState::debounceTag(const QString &worker) const
{
    return QStringLiteral("employee-update-") + worker + u'-' + m_tagSuffix;
}

void DesktopProjectContractorAccountState::start()
{
    m_queue->load();
    // The listeners end with this state, so a closed page hears no push.
    m_queue->follow(ledgerChanges(), [this](const std::shared_ptr<LedgerModel> &entry) {
        if (entry->to.toString() == linkId())
            onLedgerPushed(entry);
    });
    m_queue->follow(taskChanges(), [this](const std::shared_ptr<TasksModel> &task) {
        if (task->projectContractorId.value_or(QString()) == linkId())
            onTaskPushed(task);
    });
    contractorChanges().listen(this, [this](const QList<std::shared_ptr<ContractorModel>> &changed) {
        const std::shared_ptr<ContractorModel> &current = m_contractor.value();
        if (!current)
            return;
        if (const std::shared_ptr<ContractorModel> pushed = latestWithId(changed, recordId(*current))) {
            m_contractor.set(pushed);
            refreshPanel(QStringLiteral("contractorWorker"));
        }
    });
    projectContractorChanges().listen(
        this, [this](const QList<std::shared_ptr<ProjectContractorsModel>> &changed) {
            // An archived link stays on the page with its new values.
            if (const std::shared_ptr<ProjectContractorsModel> pushed = latestWithId(changed, linkId())) {
                m_link.set(pushed);
                refreshPanel(QStringLiteral("projectContractorsWorker"));
            }
        });
    // Connected after the queue's own reload, so the global lists are the reloaded ones here.
    connect(&socketChannel(), &PushChannel::listsReloaded, this,
            &DesktopProjectContractorAccountState::retakeFromGlobalLists);
}

QFuture<void> DesktopProjectContractorAccountState::loadAllData(QObject *context)
{
    QList<QFuture<void>> loads{loadTasks(context), loadPayments(context)};
    return QtFuture::whenAll(loads.begin(), loads.end()).then([](const QList<QFuture<void>> &) {});
}

QFuture<void> DesktopProjectContractorAccountState::loadPayments(QObject *context)
{
    return server().filterData.run(
        context, {},
        [this](const QJsonArray &records) { m_payments.replaceAll(readRecords<LedgerModel>(records)); },
        linkQuery("ledger", "(r._to == @id) AND (r.archived != true)", linkId()));
}

QFuture<void> DesktopProjectContractorAccountState::loadTasks(QObject *context)
{
    return server().filterData.run(
        context, {},
        [this](const QJsonArray &records) { m_tasks.replaceAll(readRecords<TasksModel>(records)); },
        linkQuery("task", "(r.project_contractor_id == @id) AND (r.archived != true)", linkId()));
}

void DesktopProjectContractorAccountState::onLedgerPushed(const std::shared_ptr<LedgerModel> &entry)
{
    // A new payment takes its place in the newest-first order once a burst of pushes has ended; a
    // known one is replaced where it stands.
    if (place(m_payments, m_paymentRows, entry))
        appDebouncer().debounce(
            debounceTag(QStringLiteral("ledgerWorker")), std::chrono::milliseconds(kRefreshMs),
            [this] { sortPaymentsNewestFirst(); }, this);
}

void DesktopProjectContractorAccountState::onTaskPushed(const std::shared_ptr<TasksModel> &task)
{
    place(m_tasks, m_taskRows, task);
}

void DesktopProjectContractorAccountState::sortPaymentsNewestFirst()
{
    QList<std::shared_ptr<LedgerModel>> sorted = m_payments.value();
    const auto newer = [](const auto &a, const auto &b) { return ledgerBefore(*b, *a); };
    if (std::is_sorted(sorted.cbegin(), sorted.cend(), newer))
        return;
    sortNewestFirst(sorted);
    m_payments.replaceAll(std::move(sorted));
}

void DesktopProjectContractorAccountState::retakeFromGlobalLists()
{
    if (const auto link = findById(projectContractorsList(), linkId()))
        m_link.set(link);
    if (m_contractor.value() && m_contractor.value()->id) {
        if (const auto contractor = findById(contractorList(), *m_contractor.value()->id))
            m_contractor.set(contractor);
    }
    Q_EMIT panelChanged();
}

void DesktopProjectContractorAccountState::refreshPanel(const QString &worker)
{
    appDebouncer().debounce(
        debounceTag(worker), std::chrono::milliseconds(kRefreshMs), [this] { Q_EMIT panelChanged(); }, this);
}

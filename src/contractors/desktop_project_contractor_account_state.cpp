/*
 * Holds the data of one link page: the project, link and contractor records, and the payments and
 * tasks lists, each with a RecordIdIndex from "_id" to row. A LoadPushQueue runs loadAllData,
 * which runs both filtered queries at once, and holds ledger and task pushes until that load ends.
 * Project, contractor and link pushes skip the queue: they set the record and debounce
 * panelChanged per source. After the push channel reloads its lists, retakeFromGlobalLists takes
 * the link and contractor from them and emits panelChanged at once. start() does all the
 * registration.
 */
#include "contractors/desktop_project_contractor_account_state.h"

#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "server/read_records.h"
#include "server/server.h"

#include <algorithm>

namespace {

// An archived record leaves the list (every row with its id); any other replaces the row with its
// "_id" or is appended.
template<typename Record>
void place(RecordList<Record> &list, RecordIdIndex<Record> &rows, const std::shared_ptr<Record> &record)
{
    // The removal asks rowOf again after each removal until it gives -1. This removes every row
    // with the id, and does nothing when there is none.
    const QString id = recordId(*record);
    if (record->archived.value_or(false)) {
        for (qsizetype row = rows.rowOf(id); row >= 0; row = rows.rowOf(id))
            list.removeAt(row);
        return;
    }
    rows.upsert(record);
}

QJsonObject linkQuery(const QString &collection, const QString &query, const QString &id)
{
    // The query text binds @id to the link id passed here.
    return {{"collection", collection}, {"query", query}, {"vars", QJsonObject{{"id", id}}}};
}

template<typename Record> std::shared_ptr<Record> findById(const RecordList<Record> &list, const QString &id)
{
    // Linear scan that skips null entries; null when no record matches.
    for (const std::shared_ptr<Record> &record : list.value()) {
        if (record && recordId(*record) == id)
            return record;
    }
    return nullptr;
}

} // namespace

const QStringList &DesktopProjectContractorAccountState::tabKeys()
{
    // Also the order of the menu entries built by the page.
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
    // One counter for all pages, so each construction gets a new suffix. The first page gets "1"
    // and the second "2", since it is incremented before use.
    static quint64 pages = 0;
    m_tagSuffix = QString::number(++pages);
}

DesktopProjectContractorAccountState::~DesktopProjectContractorAccountState() = default;

QString DesktopProjectContractorAccountState::linkId() const
{
    // Empty when there is no link or the link has no id.
    return m_link.value() ? m_link.value()->id.value_or(QString()) : QString();
}

Observable<bool> &DesktopProjectContractorAccountState::loading()
{
    return m_queue->loading();
}

Observable<bool> *DesktopProjectContractorAccountState::answered(const QString &tabKey)
{
    if (tabKey == QLatin1String("tasks"))
        return &m_tasksAnswered;
    if (tabKey == QLatin1String("payments"))
        return &m_paymentsAnswered;
    return nullptr;
}

QString DesktopProjectContractorAccountState::debounceTag(const QString &worker) const
{
    // For example, worker "contractorWorker" on the second page opened gives
    // "employee-update-contractorWorker-2".
    return QStringLiteral("employee-update-") + worker + u'-' + m_tagSuffix;
}

void DesktopProjectContractorAccountState::start()
{
    // The load is queued before the follows, so pushes that arrive while it runs wait for it.
    m_queue->load();
    // The listeners end with this state, so a closed page hears no push.
    m_queue->follow(ledgerChanges(), [this](const std::shared_ptr<LedgerModel> &entry) {
        // A ledger record belongs to the link through its to field, and a task through
        // projectContractorId.
        if (entry->to.toString() == linkId())
            onLedgerPushed(entry);
    });
    m_queue->follow(taskChanges(), [this](const std::shared_ptr<TasksModel> &task) {
        if (task->projectContractorId.value_or(QString()) == linkId())
            onTaskPushed(task);
    });
    projectChanges().listen(this, [this](const QList<std::shared_ptr<ProjectModel>> &changed) {
        if (const std::shared_ptr<ProjectModel> pushed =
                latestWithId(changed, m_project ? m_project->id.value_or(QString()) : QString())) {
            // m_project is a plain pointer, not an observable, so panelChanged is the only notice
            // of this change.
            m_project = pushed;
            refreshPanel(QStringLiteral("projectWorker"));
        }
    });
    contractorChanges().listen(this, [this](const QList<std::shared_ptr<ContractorModel>> &changed) {
        const std::shared_ptr<ContractorModel> &current = m_contractor.value();
        if (!current)
            return;
        // Skipped when the page holds no contractor, since there is no id to match.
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
    // Both loads start together. whenAll finishes once both have finished, failed or not, and
    // then() turns its list result into QFuture<void>.
    QList<QFuture<void>> loads{loadTasks(context), loadPayments(context)};
    return QtFuture::whenAll(loads.begin(), loads.end()).then([](const QList<QFuture<void>> &) {});
}

QFuture<void> DesktopProjectContractorAccountState::loadPayments(QObject *context)
{
    // Failures go to the queue's handler. Only a successful answer replaces the list and sets the
    // answered flag, so a failed run leaves the flag as it was.
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            QList<std::shared_ptr<LedgerModel>> payments = readRecords<LedgerModel>(records);
            // Sorted before the list is replaced, so the order onLedgerPushed relies on holds from
            // the first load.
            sortNewestFirst(payments);
            m_payments.replaceAll(std::move(payments));
            m_paymentsAnswered.set(true);
        },
        linkQuery("ledger", "(r._to == @id) AND (r.archived != true)", linkId()));
}

QFuture<void> DesktopProjectContractorAccountState::loadTasks(QObject *context)
{
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            m_tasks.replaceAll(readRecords<TasksModel>(records));
            m_tasksAnswered.set(true);
        },
        linkQuery("task", "(r.project_contractor_id == @id) AND (r.archived != true)", linkId()));
}

void DesktopProjectContractorAccountState::onLedgerPushed(const std::shared_ptr<LedgerModel> &entry)
{
    // An archived payment only leaves, so the order needs no check.
    if (entry->archived.value_or(false))
        return place(m_payments, m_paymentRows, entry);
    // The list is newest first at every moment: a known payment is replaced where it stands while
    // that is still its place, and otherwise goes to its place like a new one.
    const auto newer = [](const std::shared_ptr<LedgerModel> &a, const std::shared_ptr<LedgerModel> &b) {
        return ledgerBefore(*b, *a);
    };
    const QList<std::shared_ptr<LedgerModel>> &list = m_payments.value();
    if (const qsizetype row = m_paymentRows.rowOf(recordId(*entry)); row >= 0) {
        // A known row stays put when it is not newer than the row above and the row below is not
        // newer than it. For example, with payments of May 3, 2 and 1, a pushed May 2 row re-dated
        // May 4 is removed and inserted at row 0.
        if ((row == 0 || !newer(entry, list.at(row - 1))) &&
            (row + 1 == list.size() || !newer(list.at(row + 1), entry))) {
            m_payments.replaceAt(row, entry);
            return;
        }
        m_payments.removeAt(row);
    }
    // upper_bound puts the entry after every row it is not newer than, so it lands below rows that
    // tie with it.
    m_payments.insertAt(std::upper_bound(list.cbegin(), list.cend(), entry, newer) - list.cbegin(), entry);
}

void DesktopProjectContractorAccountState::onTaskPushed(const std::shared_ptr<TasksModel> &task)
{
    place(m_tasks, m_taskRows, task);
}

void DesktopProjectContractorAccountState::retakeFromGlobalLists()
{
    // The link or contractor is replaced only when the reloaded list holds it; otherwise the old
    // record stays.
    if (const auto link = findById(projectContractorsList(), linkId()))
        m_link.set(link);
    if (m_contractor.value() && m_contractor.value()->id) {
        if (const auto contractor = findById(contractorList(), *m_contractor.value()->id))
            m_contractor.set(contractor);
    }
    // Emitted at once, not debounced, since the records were all retaken together.
    Q_EMIT panelChanged();
}

void DesktopProjectContractorAccountState::refreshPanel(const QString &worker)
{
    // Each source has its own tag, so a burst from one source emits once, 300 ms after its last
    // push, and never cancels another source's pending refresh.
    appDebouncer().debounce(
        debounceTag(worker), std::chrono::milliseconds(kRefreshMs), [this] { Q_EMIT panelChanged(); }, this);
}

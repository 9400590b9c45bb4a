/*
 * Fills and maintains the project page's lists. The constructor hands loadAllData to a
 * LoadPushQueue as its load step, and start() asks that queue to load and registers one push
 * handler per record kind. Each load's answer replaces its list whole and then sets that list's
 * answered flag. Pushes change single records through the RecordIdIndex kept over each list,
 * filtered to this project by tests like the ones the loads apply. Ledger records feed three
 * lists: payments, expenses and tallet timesheets, each chosen by the entry's direction or project
 * link and by a tag.
 */
#include "projects/desktop_projects_account_state.h"

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "server/load_push_queue.h"
#include "server/read_records.h"
#include "server/server.h"

#include <QFuture>
#include <QHash>

#include <algorithm>

namespace {

// Every element with the id leaves the list.
template<typename Record>
void removeId(RecordList<Record> &list, RecordIdIndex<Record> &rows, const QString &id)
{
    // rowOf is asked again after each removal and the loop stops at a negative row, so a list that
    // holds two copies of the id loses both, and a list without it is left as it was.
    for (qsizetype row = rows.rowOf(id); row >= 0; row = rows.rowOf(id))
        list.removeAt(row);
}

// An archived record leaves the list (when it is there); any other replaces the element with its
// "_id" or is appended.
template<typename Record>
void place(RecordList<Record> &list, RecordIdIndex<Record> &rows, const std::shared_ptr<Record> &record)
{
    // An unset archived flag counts as not archived, so a record pushed without it is upserted
    // rather than removed.
    if (record->archived.value_or(false))
        removeId(list, rows, recordId(*record));
    else
        rows.upsert(record);
}

// Builds the filterData request body; the query names its variables with @ (for example
// @projectid), and vars binds them by those names.
QJsonObject projectQuery(const QString &collection, const QString &query, QJsonObject vars)
{
    return {{"collection", collection}, {"query", query}, {"vars", vars}};
}

} // namespace

// Built once on the first call, so the reference it returns stays valid for the rest of the run.
const QStringList &DesktopProjectsAccountState::tabKeys()
{
    static const QStringList keys{"summary", "tasks",       "payments",  "expenses",
                                  "tallet",  "contractors", "proposals", "files"};
    return keys;
}

// The queue has this state as its Qt parent, so it is destroyed with the state; the lambda it
// keeps routes each load it starts through loadAllData with the context it supplies.
DesktopProjectsAccountState::DesktopProjectsAccountState(std::shared_ptr<ProjectModel> project,
                                                         QObject *parent)
    : QObject(parent), m_project(std::move(project)),
      m_queue(new LoadPushQueue([this](QObject *context) { return loadAllData(context); }, this))
{}

DesktopProjectsAccountState::~DesktopProjectsAccountState() = default;

// Empty when the project pointer is null or has no id; the loads and push filters then compare
// against an empty string.
QString DesktopProjectsAccountState::projectId() const
{
    return m_project.value() ? m_project.value()->id.value_or(QString()) : QString();
}

Observable<bool> &DesktopProjectsAccountState::loading()
{
    return m_queue->loading();
}

// The map is rebuilt on every call. Payments and expenses share the ledger flag because one load
// fills both lists, and any key missing here (summary, files or an unknown key) gives null.
Observable<bool> *DesktopProjectsAccountState::answered(const QString &tabKey)
{
    const QHash<QString, Observable<bool> *> loads{{"tasks", &m_tasksAnswered},
                                                   {"payments", &m_ledgerAnswered},
                                                   {"expenses", &m_ledgerAnswered},
                                                   {"tallet", &m_talletAnswered},
                                                   {"contractors", &m_contractorsAnswered},
                                                   {"proposals", &m_proposalsAnswered}};
    return loads.value(tabKey);
}

void DesktopProjectsAccountState::start()
{
    m_queue->load();
    // The listeners end with this state (and its queue), so a closed page hears no push.
    projectChanges().listen(this, [this](const QList<std::shared_ptr<ProjectModel>> &changed) {
        // The observed project is replaced only when the pushed batch holds one with this page's
        // id; other projects in the batch are ignored.
        if (const std::shared_ptr<ProjectModel> pushed = latestWithId(changed, projectId()))
            m_project.set(pushed);
    });
    // The project listener is registered directly, while the four list feeds are followed through
    // the queue, which hands each pushed record to its handler.
    m_queue->follow(ledgerChanges(),
                    [this](const std::shared_ptr<LedgerModel> &entry) { onLedgerPushed(entry); });
    m_queue->follow(taskChanges(), [this](const std::shared_ptr<TasksModel> &task) { onTaskPushed(task); });
    m_queue->follow(projectContractorChanges(), [this](const std::shared_ptr<ProjectContractorsModel> &link) {
        onContractorLinkPushed(link);
    });
    m_queue->follow(proposalChanges(),
                    [this](const std::shared_ptr<ProposalModel> &proposal) { onProposalPushed(proposal); });
}

QFuture<void> DesktopProjectsAccountState::loadAllData(QObject *context)
{
    // All five loads start at once with the same context and the same error handler from the
    // queue.
    QList<QFuture<void>> loads{loadTasks(context), loadLedger(context), loadTallet(context),
                               loadContractors(context), loadProposal(context)};
    // whenAll finishes only once every load has finished, failed ones included, and the empty then
    // turns its list of futures into a plain QFuture<void> for the queue.
    return QtFuture::whenAll(loads.begin(), loads.end()).then([](const QList<QFuture<void>> &) {});
}

QFuture<void> DesktopProjectsAccountState::loadTasks(QObject *context)
{
    // The list is replaced before the answered flag is set, so a tab that reacts to the flag
    // already finds the rows.
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            m_tasks.replaceAll(readRecords<TasksModel>(records));
            m_tasksAnswered.set(true);
        },
        projectQuery("task", "(r.project_id == @projectid) AND (r.type == @type) AND (r.archived != true)",
                     {{"projectid", projectId()}, {"type", "project"}}));
}

QFuture<void> DesktopProjectsAccountState::loadLedger(QObject *context)
{
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            QList<std::shared_ptr<LedgerModel>> payments;
            QList<std::shared_ptr<LedgerModel>> expenses;
            // from and to are compared as JSON values, so the project id is wrapped once; a string
            // id matches only a string field.
            const QJsonValue id(projectId());
            // The two tests are independent: an entry that passes both lands in both lists, and an
            // entry that passes neither, such as one from the project tagged expense, is dropped.
            for (const auto &entry : readRecords<LedgerModel>(records)) {
                if (entry->from == id && hasTag(*entry, "payment"))
                    payments.append(entry);
                if (entry->to == id && hasTag(*entry, "expense"))
                    expenses.append(entry);
            }
            // Both lists are replaced after the loop and before the shared flag, so payments and
            // expenses change together on one answer.
            m_payments.replaceAll(std::move(payments));
            m_expenses.replaceAll(std::move(expenses));
            m_ledgerAnswered.set(true);
        },
        projectQuery("ledger", "((r._from == @projectid) OR (r._to == @projectid)) AND (r.archived != true)",
                     {{"projectid", projectId()}}));
}

QFuture<void> DesktopProjectsAccountState::loadTallet(QObject *context)
{
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            QList<std::shared_ptr<LedgerModel>> entries;
            // The query selects by project link, so only the tag decides; entries without the
            // tallet tag are dropped.
            for (const auto &entry : readRecords<LedgerModel>(records)) {
                if (hasTag(*entry, "tallet"))
                    entries.append(entry);
            }
            // The timesheet list is ordered here, before it is stored.
            sortNewestFirst(entries);
            m_timesheets.replaceAll(std::move(entries));
            m_talletAnswered.set(true);
        },
        projectQuery("ledger", "(r.project_link_id == @projectid) AND (r.archived != true)",
                     {{"projectid", projectId()}}));
}

QFuture<void> DesktopProjectsAccountState::loadContractors(QObject *context)
{
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            // The link list takes every answered record as read, with no further test.
            m_contractorLinks.replaceAll(readRecords<ProjectContractorsModel>(records));
            m_contractorsAnswered.set(true);
        },
        projectQuery("project_contractors", "(r.project_id == @projectid) AND (r.archived != true)",
                     {{"projectid", projectId()}}));
}

QFuture<void> DesktopProjectsAccountState::loadProposal(QObject *context)
{
    return server().filterData.run(
        context, m_queue->onLoadError(),
        [this](const QJsonArray &records) {
            // Proposals are likewise stored as read; the query alone filters them.
            m_proposals.replaceAll(readRecords<ProposalModel>(records));
            m_proposalsAnswered.set(true);
        },
        projectQuery("proposals", "(r.project_id == @projectid) AND (r.archived != true)",
                     {{"projectid", projectId()}}));
}

void DesktopProjectsAccountState::onLedgerPushed(const std::shared_ptr<LedgerModel> &entry)
{
    // An archived entry is removed by id from all three ledger lists, whichever held it; a list
    // without that id stays unchanged.
    if (entry->archived.value_or(false)) {
        const QString id = recordId(*entry);
        removeId(m_payments, m_paymentRows, id);
        removeId(m_expenses, m_expenseRows, id);
        removeId(m_timesheets, m_timesheetRows, id);
        return;
    }
    // A live entry is tested against each list separately, by the same rules as the loads, and
    // upserted into each one it matches; a list it no longer matches keeps any copy it already
    // holds.
    const QJsonValue id(projectId());
    if (entry->from == id && hasTag(*entry, "payment"))
        m_paymentRows.upsert(entry);
    if (entry->to == id && hasTag(*entry, "expense"))
        m_expenseRows.upsert(entry);
    if (entry->projectLinkId == id && hasTag(*entry, "tallet"))
        m_timesheetRows.upsert(entry);
}

void DesktopProjectsAccountState::onTaskPushed(const std::shared_ptr<TasksModel> &task)
{
    // A work item of one of the project's contractor links belongs to that link's page.
    if (task->projectId.value_or(QString()) != projectId() ||
        !task->projectContractorId.value_or(QString()).isEmpty())
        return;
    // place removes a task pushed as archived and upserts any other, so archiving a task of this
    // project clears it from the tasks tab.
    place(m_tasks, m_taskRows, task);
}

void DesktopProjectsAccountState::onContractorLinkPushed(const std::shared_ptr<ProjectContractorsModel> &link)
{
    // A link without a projectId reads as empty and is ignored unless the page's own id is empty
    // too.
    if (link->projectId.value_or(QString()) == projectId())
        place(m_contractorLinks, m_contractorLinkRows, link);
}

void DesktopProjectsAccountState::onProposalPushed(const std::shared_ptr<ProposalModel> &proposal)
{
    // Proposals for other projects are ignored; a matching archived one leaves the list through
    // place.
    if (proposal->projectId.value_or(QString()) == projectId())
        place(m_proposals, m_proposalRows, proposal);
}

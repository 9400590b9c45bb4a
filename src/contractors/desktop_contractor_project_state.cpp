/*
 * Holds one contractor's links to projects. `m_links` is filled by loads run through
 * `LoadPushQueue` and then kept current by pushed links of this contractor. `m_answered` turns
 * true once a load has succeeded, and `m_contractor` follows pushes of the same contractor.
 * `start` must be called once, after the page has subscribed. `projectOf`, `offeredProjects` and
 * `newLink` serve the page and the add dialog.
 */
#include "contractors/desktop_contractor_project_state.h"

#include "records/currency_rates.h"
#include "server/load_push_queue.h"
#include "server/read_records.h"
#include "server/server.h"
#include "utils/name_order.h"

#include <QSet>

DesktopContractorProjectState::DesktopContractorProjectState(
    std::shared_ptr<const ContractorModel> contractor, QObject *parent)
    : QObject(parent), m_contractor(contractor ? std::move(contractor) : std::make_shared<ContractorModel>()),
      m_queue(new LoadPushQueue([this](QObject *context) { return loadContractors(context); }, this))
{}

DesktopContractorProjectState::~DesktopContractorProjectState() = default;

QString DesktopContractorProjectState::contractorId() const
{
    return m_contractor.value()->id.value_or(QString());
}

Observable<bool> &DesktopContractorProjectState::loading()
{
    return m_queue->loading();
}

void DesktopContractorProjectState::start()
{
    m_queue->load();
    // The listeners end with this state, so a closed page hears no push.
    contractorChanges().listen(this, [this](const QList<std::shared_ptr<ContractorModel>> &changed) {
        // Only a pushed record with this contractor's id replaces the held one.
        if (const std::shared_ptr<ContractorModel> pushed = latestWithId(changed, contractorId()))
            m_contractor.set(pushed);
    });
    m_queue->follow(projectContractorChanges(), [this](const std::shared_ptr<ProjectContractorsModel> &link) {
        // With an empty contractor id no pushed link is taken, even one whose contractor id is
        // also empty.
        if (!contractorId().isEmpty() && link->contractorId == contractorId())
            applyPushed(link);
    });
}

QFuture<void> DesktopContractorProjectState::loadContractors(QObject *context)
{
    return server().filterData.run(context, m_queue->onLoadError(),
                                   [this](const QJsonArray &records) {
                                       // Each answer replaces the whole list; the query already
                                       // leaves out archived links. `m_answered` is set only here,
                                       // on success; errors go to the queue's handler.
                                       m_links.replaceAll(readRecords<ProjectContractorsModel>(records));
                                       m_answered.set(true);
                                   },
                                   {{"collection", "project_contractors"},
                                    {"query", "(r.contractor_id == @id) AND (r.archived != true)"},
                                    {"vars", QJsonObject{{"id", contractorId()}}}});
}

void DesktopContractorProjectState::applyPushed(const std::shared_ptr<ProjectContractorsModel> &link)
{
    const qsizetype row = m_rows.rowOf(recordId(*link));
    const bool archived = link->archived.value_or(false);
    // A removed link the page does not hold stays away: appending it would bring a deleted link back
    // as a live row.
    if (row < 0 && archived)
        return;
    // Not held and live: append. Held and archived: remove. Held and live: replace in place,
    // keeping the row's position.
    if (row < 0)
        m_links.append(link);
    else if (archived)
        m_links.removeAt(row);
    else
        m_links.replaceAt(row, link);
}

std::shared_ptr<const ProjectModel>
DesktopContractorProjectState::projectOf(const ProjectContractorsModel &link)
{
    const QString id = link.projectId.value_or(QString());
    // A link without a project id skips the search and gets the placeholder.
    if (!id.isEmpty()) {
        for (const std::shared_ptr<ProjectModel> &project : projectList().value()) {
            if (project && project->id == id)
                return project;
        }
    }
    // One empty project, shared by all callers, stands for every unknown project; callers tell it
    // apart by its missing id.
    static const auto none = std::make_shared<const ProjectModel>();
    return none;
}

QList<std::shared_ptr<ProjectModel>> DesktopContractorProjectState::offeredProjects() const
{
    QSet<QString> linked;
    for (const std::shared_ptr<ProjectContractorsModel> &link : m_links.value()) {
        // Archived links do not block their project, so it can be linked again.
        if (link && !link->archived.value_or(false) && link->projectId)
            linked.insert(*link->projectId);
    }
    QList<std::shared_ptr<ProjectModel>> offered;
    for (const std::shared_ptr<ProjectModel> &project : projectList().value()) {
        // Projects without an id are never offered, nor are those already linked.
        if (project && project->id && !linked.contains(*project->id))
            offered.append(project);
    }
    // Sorted by `NameOrder::sort`, given the name and then the id; a missing name or id counts as
    // empty.
    NameOrder::sort(
        offered,
        [](const std::shared_ptr<ProjectModel> &project) { return project->name.value_or(QString()); },
        [](const std::shared_ptr<ProjectModel> &project) { return project->id.value_or(QString()); });
    return offered;
}

ProjectContractorsModel DesktopContractorProjectState::newLink(const QString &contractorId,
                                                               const QString &projectId,
                                                               const QString &description)
{
    ProjectContractorsModel link;
    link.projectId = projectId;
    link.contractorId = contractorId;
    link.description = description;
    link.archived = false;
    // A new link starts with paid, due and balance all at the zero amount from `CurrencyRates`.
    link.balance = link.totalPaid = link.totalDue = CurrencyRates::zero();
    return link;
}

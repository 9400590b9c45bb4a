#pragma once

#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>

class LoadPushQueue;

// What a contractor's page shows: the contractor, kept current from its pushes, and the
// contractor's live links to projects, loaded once (and again after a reconnection of the push
// channel) and kept current from the pushed links. Pushes that arrive while
// the load runs wait for it. The page never changes its list after its own writes: a new or removed
// link shows once the service pushes it.
class DesktopContractorProjectState : public QObject
{
    Q_OBJECT
public:
    explicit DesktopContractorProjectState(std::shared_ptr<const ContractorModel> contractor,
                                           QObject *parent = nullptr);
    ~DesktopContractorProjectState() override;

    // Starts the load and the push listener; returns at once.
    void start();

    Observable<std::shared_ptr<const ContractorModel>> &contractor() { return m_contractor; }
    QString contractorId() const;
    RecordList<ProjectContractorsModel> &links() { return m_links; }
    Observable<bool> &loading();
    // Whether a load of the links has answered since the page opened; until then the page shows that
    // it awaits the service, not that the contractor has no links.
    Observable<bool> &answered() { return m_answered; }
    LoadPushQueue &queue() { return *m_queue; }
    // The row whose menu is open; -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }

    // The project of a link as `projectList` holds it; an empty project when it holds none.
    static std::shared_ptr<const ProjectModel> projectOf(const ProjectContractorsModel &link);
    // The projects of `projectList`, in its order, that no live link of the list points to (passive
    // projects included).
    QList<std::shared_ptr<ProjectModel>> offeredProjects() const;
    // The link the add dialog sends: zero amounts in every currency, no "_id".
    static ProjectContractorsModel newLink(const QString &contractorId, const QString &projectId,
                                           const QString &description);

    // Applies one pushed link of this contractor: an unknown live one is appended, a known one is
    // replaced, or removed when archived; an archived link the list does not hold is ignored.
    void applyPushed(const std::shared_ptr<ProjectContractorsModel> &link);

private:
    QFuture<void> loadContractors(QObject *context);

    Observable<std::shared_ptr<const ContractorModel>> m_contractor;
    RecordList<ProjectContractorsModel> m_links;
    RecordIdIndex<ProjectContractorsModel> m_rows{m_links};
    Observable<int> m_menuRow{-1};
    Observable<bool> m_answered{false};
    LoadPushQueue *m_queue;
};

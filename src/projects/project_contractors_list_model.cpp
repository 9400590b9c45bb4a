/*
 * Serves a project's contractor links as list rows and resolves each link's contractor from the
 * global contractor list. The lookup hash is rebuilt lazily on first use after that list changes.
 */
#include "projects/project_contractors_list_model.h"

#include "projects/project_contractor_list_item.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"

ProjectContractorsListModel::ProjectContractorsListModel(RecordList<ProjectContractorsModel> &links,
                                                         QObject *parent)
    : ObservedListModel<ProjectContractorsModel>(links, parent)
{
    // A change of the contractor list only marks the hash stale and repaints every row;
    // `contractorOf` rebuilds the hash on its next call.
    contractorList().listen(this, [this] {
        m_stale = true;
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    });
}

std::shared_ptr<ContractorModel>
ProjectContractorsListModel::contractorOf(const ProjectContractorsModel &link) const
{
    if (m_stale) {
        m_contractors.clear();
        // The first contractor of an id counts.
        const QList<std::shared_ptr<ContractorModel>> &all = contractorList().value();
        // Walking backwards makes earlier entries overwrite later ones. Example: [x→a, x→b]
        // inserts b, then a, so id x resolves to a.
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (*it && (*it)->id)
                m_contractors.insert(*(*it)->id, *it);
        }
        m_stale = false;
    }
    const std::shared_ptr<ContractorModel> found = m_contractors.value(link.contractorId.value_or(QString()));
    // A link whose contractor is missing gets a fresh empty contractor, so callers can always
    // dereference the result.
    return found ? found : std::make_shared<ContractorModel>();
}

QVariant ProjectContractorsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ProjectContractorsModel> link = record(index.row());
    // Only column 0 carries data; other columns and rows without a record give an empty variant.
    if (!link || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ProjectContractorListItem::name(*contractorOf(*link));
    case IdRole:
        return link->id.value_or(QString());
    default:
        return {};
    }
}

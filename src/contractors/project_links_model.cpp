/*
 * Exposes a contractor's links to a view as a single-column list over the observed record list.
 * The display and accessible text join the project title and the balance text with ", ". IdRole
 * gives the link's id, or an empty string when it has none.
 */
#include "contractors/project_links_model.h"

#include "contractors/desktop_contractor_project_state.h"
#include "contractors/project_link_list_item.h"
#include "records/project_contractors_model.h"

ProjectLinksModel::ProjectLinksModel(RecordList<ProjectContractorsModel> &links, QObject *parent)
    : ObservedListModel<ProjectContractorsModel>(links, parent)
{}

QVariant ProjectLinksModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ProjectContractorsModel> link = record(index.row());
    // Rows without a record and any column other than 0 give an empty QVariant for every role.
    if (!link || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const auto project = DesktopContractorProjectState::projectOf(*link);
        return ProjectLinkListItem::title(*project) + QStringLiteral(", ") +
               ProjectLinkListItem::balanceText(*link, *project);
    }
    case IdRole:
        return link->id.value_or(QString());
    default:
        return {};
    }
}

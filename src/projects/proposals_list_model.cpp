/*
 * Gives each proposal-list row its display name, document title and id, all read from the proposal
 * that ObservedListModel holds for that row.
 */
#include "projects/proposals_list_model.h"

#include "records/proposal_model.h"
#include "utils/formating.h"

ProposalsListModel::ProposalsListModel(RecordList<ProposalModel> &proposals, QObject *parent)
    : ObservedListModel<ProposalModel>(proposals, parent)
{}

QVariant ProposalsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ProposalModel> item = proposal(index.row());
    // A row without a proposal, or any column but 0, gives an empty QVariant for every role; a
    // missing name, title or id reads as an empty string.
    if (!item || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Formating().capitalize(item->name.value_or(QString()));
    case DocumentTitleRole:
        return item->documentTitle.value_or(QString());
    case IdRole:
        return item->id.value_or(QString());
    default:
        return {};
    }
}

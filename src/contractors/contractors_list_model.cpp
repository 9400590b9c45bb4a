/*
 * Serves the global contractor list, kept by `ObservedListModel`, as one column: the title for
 * display and accessibility, the subtitle as tooltip and the id under `IdRole`.
 */
#include "contractors/contractors_list_model.h"

#include "contractors/contractor_list_item.h"
#include "records/contractor_model.h"

ContractorsListModel::ContractorsListModel(QObject *parent)
    : ObservedListModel<ContractorModel>(contractorList(), parent)
{}

QVariant ContractorsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ContractorModel> contractor = record(index.row());
    // Anything but column 0, or a row without a record, answers an empty variant for every role.
    if (!contractor || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ContractorListItem::title(*contractor);
    case Qt::ToolTipRole:
        return ContractorListItem::subtitle(*contractor);
    case IdRole:
        return contractor->id.value_or(QString());
    default:
        return {};
    }
}

#pragma once

#include "shell/controls/observed_list_model.h"

struct ContractorModel;

// Every contractor of the global list, one row each in the list's order; the contractors page
// filters, searches and sorts them through `ContractorsFilterModel`.
class ContractorsListModel : public ObservedListModel<ContractorModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ContractorsListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
};

#pragma once

#include "shell/controls/observed_list_model.h"

struct ProjectContractorsModel;

// The rows of a contractor's page, one per link in the page's list order.
class ProjectLinksModel : public ObservedListModel<ProjectContractorsModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ProjectLinksModel(RecordList<ProjectContractorsModel> &links, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
};

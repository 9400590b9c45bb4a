#pragma once

#include "shell/controls/observed_list_model.h"

#include <QHash>

struct ContractorModel;
struct ProjectContractorsModel;

// The rows of a project's contractor links, one per link in the list's order, each with the
// link's contractor from the global contractor list (looked up by id through a hash that a change
// of that list renews; the rows are then drawn again).
class ProjectContractorsListModel : public ObservedListModel<ProjectContractorsModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ProjectContractorsListModel(RecordList<ProjectContractorsModel> &links,
                                         QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

    // The contractor of a link: the global list's instance, or an empty contractor when it holds none.
    std::shared_ptr<ContractorModel> contractorOf(const ProjectContractorsModel &link) const;

private:
    mutable QHash<QString, std::shared_ptr<ContractorModel>> m_contractors;
    mutable bool m_stale = true;
};

#pragma once

#include "shell/controls/observed_list_model.h"

struct ProposalModel;

// The rows of a project's proposal list, one per proposal in the list's order.
class ProposalsListModel : public ObservedListModel<ProposalModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, DocumentTitleRole };

    explicit ProposalsListModel(RecordList<ProposalModel> &proposals, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

    // The proposal of a row; null outside the list.
    std::shared_ptr<ProposalModel> proposal(int row) const { return record(row); }
};

#pragma once

#include "shell/controls/observed_list_model.h"

struct LedgerModel;

// The rows of a page's payment list, one per ledger record in the list's order.
class PaymentsListModel : public ObservedListModel<LedgerModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit PaymentsListModel(RecordList<LedgerModel> &payments, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    // A payment's row read out: its date and amount.
    static QString describe(const LedgerModel &entry);
};

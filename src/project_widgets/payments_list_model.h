#pragma once

#include "shell/controls/observed_list_model.h"

#include <functional>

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
    // What a list of ledger records answers for entry's row (null when the row has none): the
    // description for display and screen readers, the record's id for IdRole.
    static QVariant rowData(const LedgerModel *entry, const QModelIndex &index, int role,
                            const std::function<QString(const LedgerModel &)> &description);
};

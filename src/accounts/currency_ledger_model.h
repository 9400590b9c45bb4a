#pragma once

#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QAbstractListModel>

#include <memory>

// The rows of a monthly ledger list in one currency: the records of `ledgers` whose currency (a
// record without one counts as "TRY") is the chosen one, in the list's order. A change of the list
// or of the currency resets the rows; nothing is loaded.
class CurrencyLedgerModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    CurrencyLedgerModel(RecordList<LedgerModel> &ledgers, const QString &currency, QObject *parent = nullptr);

    const QString &currency() const { return m_currency; }
    void setCurrency(const QString &currency);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The record of a row; null outside the rows.
    std::shared_ptr<LedgerModel> record(int row) const;
    const QList<std::shared_ptr<LedgerModel>> &records() const { return m_rows; }

private:
    void rebuild();

    RecordList<LedgerModel> &m_ledgers;
    QString m_currency;
    QList<std::shared_ptr<LedgerModel>> m_rows;
};

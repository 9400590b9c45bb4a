#pragma once

#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QAbstractListModel>

#include <memory>

// The rows of a monthly ledger list in one currency: the records of `ledgers` whose currency (a
// record without one counts as "TRY") is the chosen one, in the list's order. The rows follow each
// change of the list (an inserted, replaced or removed record moves only its own row, so views keep
// their scroll position and current row); replacing the whole list or choosing another currency
// resets them. Nothing is loaded.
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
    // The row of the record with this "_id"; -1 when none shows.
    int rowOf(const QString &id) const;

private:
    bool shows(const LedgerModel &record) const;
    void follow();
    void rebuild();
    // The first row whose list row is `listRow` or later.
    qsizetype firstRowFrom(qsizetype listRow) const;

    RecordList<LedgerModel> &m_ledgers;
    QString m_currency;
    QList<std::shared_ptr<LedgerModel>> m_rows;
    QList<qsizetype> m_listRows; // the list row of each row
};

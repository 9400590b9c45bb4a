#include "accounts/currency_ledger_model.h"

#include "accounts/currency_filter_box.h"

CurrencyLedgerModel::CurrencyLedgerModel(RecordList<LedgerModel> &ledgers, const QString &currency,
                                         QObject *parent)
    : QAbstractListModel(parent), m_ledgers(ledgers), m_currency(currency)
{
    ledgers.listen(this, [this] { rebuild(); });
    rebuild();
}

void CurrencyLedgerModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    rebuild();
}

int CurrencyLedgerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CurrencyLedgerModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || !index.isValid())
        return {};
    if (role == IdRole)
        return entry->id.toString();
    if (role == Qt::AccessibleTextRole)
        return entry->description.toString();
    return {};
}

std::shared_ptr<LedgerModel> CurrencyLedgerModel::record(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

void CurrencyLedgerModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    for (const std::shared_ptr<LedgerModel> &entry : m_ledgers.value()) {
        if (ledgerCurrency(*entry) == m_currency)
            m_rows.append(entry);
    }
    endResetModel();
}

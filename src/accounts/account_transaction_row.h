#pragma once

#include <QRect>
#include <QString>

class QPainter;
struct LedgerModel;

// One ledger record of the account's transactions as a row: the green (in) or red (out) date
// badge, the kind over the counterpart and the description, and at the right the amount with its
// stored sign, green when it raises the account's balance and red when it lowers it, over the
// account's running balance as the service stored it.
namespace AccountTransactionRow {

constexpr int kHeight = 76;

struct Look
{
    QString accountId;
    QString currency;
    // The row whose menu is open.
    bool highlighted = false;
};

void paint(QPainter &painter, const QRect &rect, const LedgerModel &record, const Look &look);

// The amount as the row shows it: with its sign, in the row's currency.
QString amountText(const LedgerModel &record, const QString &currency);

} // namespace AccountTransactionRow

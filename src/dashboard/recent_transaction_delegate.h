#pragma once

#include <QStyledItemDelegate>

struct LedgerModel;

// Draws the rows of the recent transactions card: a green circle with the currency's symbol (its
// code when the currency is unknown), the date, the from → to counterparts, the description in two
// lines at most and the amount as stored, without a sign.
class RecentTransactionDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 92;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The symbol in the leading circle.
    static QString currencyMark(const LedgerModel &record);
    // The amount in the record's currency, with its stored sign.
    static QString amountText(const LedgerModel &record);
    // The record's date in the settings' language ("yMd"); empty without a date.
    static QString dateText(const LedgerModel &record);
};

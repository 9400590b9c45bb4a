#pragma once

#include <QStyledItemDelegate>

class DesktopWriteTalletState;
struct EmployeeModel;
struct LedgerModel;

// A row of the bulk page's employees: avatar, name (grey when written that day), the chips of the
// day's records and, when selected, of the prepared entry, and at the right the amount with a check
// (selected) or room for the delete control (written). Chips that do not fit beside each other wrap
// onto further lines, and the row grows with them.
class TalletEmployeeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // A row with one line of chips.
    static constexpr int kRowHeight = 72;
    static constexpr int kChipHeight = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The chip texts of one entry: normal hours with the wage multiplier above 1, and overtime hours
    // with one decimal and " saat" when overtime is on; hours of 0 give no chip.
    static QStringList chipTexts(const LedgerModel &entry);
    // The amount a selected employee's row shows; empty without "can_view_total_amount_in_payroll".
    static QString amountText(const DesktopWriteTalletState &state, const EmployeeModel &employee);

    struct Chip
    {
        QString text;
        bool overtime = false;
        QRect rect;
    };
    // The chips of a row of `width` pixels, placed.
    static QList<Chip> placedChips(const QStyleOptionViewItem &option, const QModelIndex &index, int width);

private:
    // Where the name and the chips end: the row's right edge less the amount and check, or the
    // delete control's room.
    static int contentRight(const QStyleOptionViewItem &option, const QModelIndex &index, int width);
};

#pragma once

#include <QStyledItemDelegate>

class DesktopWriteTalletState;
struct EmployeeModel;
struct LedgerModel;

// A row of the bulk page's employees: avatar, name (grey when written that day), the chips of the
// day's records and, when selected, of the prepared entry, and at the right the amount with a check
// (selected) or room for the delete control (written).
class TalletEmployeeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The chip texts of one entry: normal hours with the wage multiplier above 1, and overtime hours
    // with one decimal and " saat" when overtime is on; hours of 0 give no chip.
    static QStringList chipTexts(const LedgerModel &entry);
    // The amount a selected employee's row shows; empty without "can_view_total_amount_in_payroll".
    static QString amountText(const DesktopWriteTalletState &state, const EmployeeModel &employee);
};

#pragma once

#include <QStyledItemDelegate>

class RecentTalletWidgetState;

// Draws the rows of the recent timesheet entries card: the employee's avatar (faded, with a round
// check box over it in selection mode; a red badge when the employee is passive), the name, the
// project, the description, the hours chips and the amount. A selected row, and the row whose menu is
// open, is tinted with the primary colour.
class RecentTalletDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 96;

    explicit RecentTalletDelegate(const RecentTalletWidgetState &state, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const RecentTalletWidgetState &m_state;
};

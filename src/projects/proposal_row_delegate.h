#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of the proposal list with `ProposalListItem::paint`, the push highlight's rings
// behind a highlighted row, and the selected row on the high surface colour.
class ProposalRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ProposalRowDelegate(const Ripple &ripple, std::function<int()> selectedRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    std::function<int()> m_selectedRow;
};

#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of the work-item list with `TaskListItem::paint`, the push highlight's rings
// behind a highlighted row, and the selected row on the high surface colour.
class TaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TaskRowDelegate(const Ripple &ripple, std::function<QString()> currency, std::function<int()> selectedRow,
                    QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    std::function<QString()> m_currency;
    std::function<int()> m_selectedRow;
};

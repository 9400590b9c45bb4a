#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of the accounts page with `AccountsListItem::paint`, the push highlight's rings
// behind a highlighted row, and the row whose menu is open on the raised surface colour.
class AccountsRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    AccountsRowDelegate(const Ripple &ripple, std::function<int()> menuRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    std::function<int()> m_menuRow;
};

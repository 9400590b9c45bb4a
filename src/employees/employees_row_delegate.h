#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of the employees page with `EmployeeListItem::paint`: the push highlight's rings
// behind a highlighted row, the row whose menu is open on the raised surface colour, and the row
// swiped open slid aside over its "Tallet Yaz" pane.
class EmployeesRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<QString()> menuId;   // "_id" of the employee whose menu is open
        std::function<QString()> swipeKey; // "_key" of the employee swiped open
    };

    EmployeesRowDelegate(const Ripple &ripple, Hooks hooks, QObject *parent = nullptr);

    // The pane of a row swiped open: the row's start half.
    static QRect swipePane(const QRect &row);
    static QString swipeText();

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    Hooks m_hooks;
};

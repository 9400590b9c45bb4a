#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Draws the rows of a payment list with `ProjectPaymentListItem::paint`, the row whose menu is open
// on the high surface colour.
class PaymentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PaymentRowDelegate(std::function<int()> selectedRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<int()> m_selectedRow;
};

#pragma once

#include <QStyledItemDelegate>

// A row of the country list: the name on the left, the ISO code and the dialling code on the
// right in a quieter colour; a rounded highlight under the pointer and on the current row.
class CountryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role { IsoCodeRole = Qt::UserRole, CallingCodeRole };

    static constexpr int kRowHeight = 44;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

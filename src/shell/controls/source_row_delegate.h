#pragma once

#include "shell/controls/source_entry.h"

#include <QStyledItemDelegate>

class QPainter;
class QWidget;

// Paints the leading item of an entry centred on `centre`: the employee's avatar, or a circle in the
// kind's colour with its white symbol. An avatar's photo that is not loaded yet is asked for, and
// `repaintTarget` is repainted when it arrives.
void paintSourceLeading(QPainter &painter, const QPointF &centre, const SourceEntry &entry, qreal radius,
                        QWidget *repaintTarget);

// A row of the counterpart picker's list: the leading item (radius 22), the title and the subtitle.
class SourceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

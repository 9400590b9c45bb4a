#pragma once

#include "shell/style/theme.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

// Draws the rows of a list of records with the row type's `paint`, the row whose menu is open
// marked, and a thin frame around the keyboard's row.
template<typename Record> class RecordRowDelegate : public QStyledItemDelegate
{
public:
    using RecordAt = std::function<std::shared_ptr<Record>(const QModelIndex &index)>;
    using PaintRow =
        std::function<void(QPainter &painter, const QRect &rect, const Record &record, bool selected)>;

    RecordRowDelegate(RecordAt recordAt, PaintRow paintRow, int rowHeight, std::function<int()> selectedRow,
                      QObject *parent = nullptr)
        : QStyledItemDelegate(parent), m_recordAt(std::move(recordAt)), m_paintRow(std::move(paintRow)),
          m_rowHeight(rowHeight), m_selectedRow(std::move(selectedRow))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const std::shared_ptr<Record> record = m_recordAt(index);
        if (!record)
            return;
        m_paintRow(*painter, option.rect, *record, index.row() == m_selectedRow());
        if (option.state & QStyle::State_HasFocus) {
            // The keyboard's row: a thin frame, as the list's other rows have none.
            painter->save();
            painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {320, m_rowHeight};
    }

private:
    RecordAt m_recordAt;
    PaintRow m_paintRow;
    int m_rowHeight;
    std::function<int()> m_selectedRow;
};

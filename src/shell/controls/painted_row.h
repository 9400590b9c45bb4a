#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

// Rows of a list drawn by one function: `paint` draws row `row` into `rect`; every row is `height`
// high.
using PaintRow = std::function<void(QPainter &painter, const QRect &rect, int row)>;

class PaintedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PaintedRowDelegate(PaintRow paint, int height, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    PaintRow m_paint;
    int m_height;
};

// A copy of one row that reacts to nothing, as the delete confirmations show it.
class PaintedRowWidget : public QWidget
{
    Q_OBJECT
public:
    PaintedRowWidget(std::function<void(QPainter &painter, const QRect &rect)> paint, QSize size,
                     QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(QPainter &, const QRect &)> m_paint;
};

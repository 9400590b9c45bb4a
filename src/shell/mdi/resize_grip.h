#pragma once

#include <QPointF>
#include <QWidget>

class ResizableWindow;

// One of the eight resize handles of an inner window: a strip along a side or a square at a
// corner; each pointer movement with the button held is one resize step of the window.
class ResizeGrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEdgeThickness = 8;
    static constexpr int kCornerSize = 6;

    ResizeGrip(Qt::Edges edges, ResizableWindow *window);

    Qt::Edges edges() const { return m_edges; }
    // Places the grip along its side or at its corner of a window of `size`.
    void place(const QSize &size);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::Edges m_edges;
    ResizableWindow *m_window;
    QPointF m_last;
    bool m_dragging = false;
};

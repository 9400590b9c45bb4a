/*
 * Gives each resize handle a cursor for its direction and lays it along its side or at its corner.
 * A left-button drag becomes resize steps of the window, one per move event, each by the pointer's
 * movement since the previous event.
 */
#include "shell/mdi/resize_grip.h"

#include "shell/mdi/resizable_window.h"

#include <QMouseEvent>

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    return edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

ResizeGrip::ResizeGrip(Qt::Edges edges, ResizableWindow *window)
    : QWidget(window), m_edges(edges), m_window(window)
{
    setCursor(cursorFor(edges));
}

void ResizeGrip::place(const QSize &size)
{
    const bool corner =
        (m_edges & (Qt::LeftEdge | Qt::RightEdge)) && (m_edges & (Qt::TopEdge | Qt::BottomEdge));
    const int thickness = corner ? kCornerSize : kEdgeThickness;
    // Right and bottom grips sit at the far end. Example: on a 500 × 300 window a right strip is 8
    // × 300 at x 492, and a bottom-right corner is 6 × 6 at (494, 294).
    const int left = m_edges & Qt::RightEdge ? size.width() - thickness : 0;
    const int top = m_edges & Qt::BottomEdge ? size.height() - thickness : 0;
    const bool horizontalSide = m_edges & (Qt::LeftEdge | Qt::RightEdge);
    const int width = corner || horizontalSide ? thickness : size.width();
    const int height = corner || !horizontalSide ? thickness : size.height();
    setGeometry(left, top, width, height);
}

void ResizeGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Global positions keep the delta right while a left or top resize moves the window, and the
    // grip with it, under the pointer.
    m_last = event->globalPosition();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->globalPosition() - m_last;
    m_last = event->globalPosition();
    m_window->resizeStep(m_edges, delta.x(), delta.y());
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

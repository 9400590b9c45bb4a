/*
 * Turns mouse and key events on an item view into `tapped` and `menuRequested` signals through an
 * event filter on the view and on its viewport. A left press on a row records the row and the
 * point and starts a single-shot timer. If the timer fires, the menu is requested and the press
 * counts as held. A release emits a tap only when the timer was still running and the pointer is
 * over the same row. Right presses and the keyboard's menu keys request the menu at once.
 */
#include "dashboard/row_gestures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

// Parented to the view, so it is destroyed with it.
RowGestures::RowGestures(QAbstractItemView *view) : QObject(view), m_view(view), m_viewport(view->viewport())
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(kLongPressMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // The persistent index turns invalid if its row was removed while the press was held.
        if (!m_pressed.isValid())
            return;
        m_held = true;
        // The menu opens at the point of the original press, not at where the pointer is now.
        Q_EMIT menuRequested(m_pressed, m_view->viewport()->mapToGlobal(m_pressAt));
    });
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

bool RowGestures::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport)
        return onViewportEvent(event);
    if (watched == m_view && event->type() == QEvent::KeyPress)
        return onKey(event);
    return false;
}

bool RowGestures::onViewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        if (mouse->button() == Qt::RightButton) {
            m_hold.stop();
            m_pressed = QPersistentModelIndex();
            if (index.isValid())
                Q_EMIT menuRequested(index, mouse->globalPosition().toPoint());
            // Consumed so the view never sees the right press.
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = index;
            m_pressAt = at;
            m_held = false;
            if (index.isValid())
                m_hold.start();
        }
        // Left presses are passed on to the view.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Moving farther than the drag distance cancels the hold. The release then finds the timer
        // inactive, counts the press as held and emits no tap.
        if (m_hold.isActive() &&
            (mouse->position().toPoint() - m_pressAt).manhattanLength() > QApplication::startDragDistance())
            m_hold.stop();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // True if the timer fired, was cancelled by movement, or never started because the press
        // was on empty space.
        const bool wasHeld = m_held || !m_hold.isActive();
        m_hold.stop();
        const QPersistentModelIndex pressed = m_pressed;
        m_pressed = QPersistentModelIndex();
        m_held = false;
        // The release must land on the row that was pressed.
        if (!wasHeld && pressed.isValid() && m_view->indexAt(mouse->position().toPoint()) == pressed)
            Q_EMIT tapped(pressed);
        return false;
    }
    case QEvent::ContextMenu:
        // The menu was already requested at the press, so the view's own context menu event is
        // swallowed.
        return true; // answered at the press
    default:
        return false;
    }
}

bool RowGestures::onKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    const QModelIndex current = m_view->currentIndex();
    // Without a current row, every key goes to the view.
    if (!current.isValid())
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT tapped(current);
        return true;
    case Qt::Key_Menu:
        Q_EMIT menuRequested(current, m_view->viewport()->mapToGlobal(m_view->visualRect(current).center()));
        return true;
    case Qt::Key_F10:
        // Only Shift+F10 requests the menu; plain F10 is passed on.
        if (!(key->modifiers() & Qt::ShiftModifier))
            return false;
        Q_EMIT menuRequested(current, m_view->viewport()->mapToGlobal(m_view->visualRect(current).center()));
        return true;
    default:
        return false;
    }
}

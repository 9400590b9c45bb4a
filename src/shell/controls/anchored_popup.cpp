/*
 * Covers the anchor's window with a child widget that holds the content below the anchor and
 * paints an arrow from the anchor's bottom centre down to it. A press outside the content, or
 * Escape, closes the popup. Closing emits `closed`, and WA_DeleteOnClose then deletes the popup. A
 * resize of the window or a layout request from the content runs `place` again.
 */
#include "shell/controls/anchored_popup.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AnchoredPopup *AnchoredPopup::open(QWidget *anchor, QWidget *content, const QColor &arrowColor)
{
    // The parent is the anchor's top-level window, so the popup can cover all of it.
    auto *popup = new AnchoredPopup(anchor, content, arrowColor, anchor->window());
    popup->show();
    popup->raise();
    // Focus is taken so that Escape reaches `keyPressEvent`.
    popup->setFocus();
    return popup;
}

AnchoredPopup::AnchoredPopup(QWidget *anchor, QWidget *content, const QColor &arrowColor, QWidget *window)
    : QWidget(window), m_anchor(anchor), m_content(content), m_arrowColor(arrowColor)
{
    setObjectName(QStringLiteral("anchoredPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    content->show();
    window->installEventFilter(this);
    content->installEventFilter(this);
    place();
}

void AnchoredPopup::place()
{
    QWidget *window = parentWidget();
    // Filling the whole window lets `mousePressEvent` see presses anywhere outside the content.
    setGeometry(window->rect());
    m_content->adjustSize();
    // Once the anchor is gone, the content stays where it was and no arrow is painted.
    if (!m_anchor)
        return;
    const QRect anchor(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
    m_arrowTip = QPoint(anchor.center().x(), anchor.bottom() + 2);
    // The content is centred under the tip and kept kWindowMargin from both edges. `std::max`
    // keeps the upper bound from falling below the lower one when the content is wider than the
    // window. For example, in a window 400 wide with content 200 wide, a tip at x 390 gives 290,
    // which is clamped to 200 minus kWindowMargin.
    const int x = std::clamp(m_arrowTip.x() - m_content->width() / 2, kWindowMargin,
                             std::max(kWindowMargin, width() - m_content->width() - kWindowMargin));
    m_content->move(x, m_arrowTip.y() + kArrowHeight);
    update();
}

bool AnchoredPopup::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == parentWidget() && event->type() == QEvent::Resize) ||
        (watched == m_content && event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}

void AnchoredPopup::paintEvent(QPaintEvent *)
{
    if (!m_anchor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(m_arrowTip);
    // The base runs one pixel below the content's top edge, so no gap shows between the arrow and
    // the content.
    arrow.lineTo(m_arrowTip.x() + kArrowHalfWidth, m_arrowTip.y() + kArrowHeight + 1);
    arrow.lineTo(m_arrowTip.x() - kArrowHalfWidth, m_arrowTip.y() + kArrowHeight + 1);
    arrow.closeSubpath();
    painter.fillPath(arrow, m_arrowColor);
}

void AnchoredPopup::mousePressEvent(QMouseEvent *event)
{
    // Presses inside the content are handled by the content itself; only presses on the popup's
    // own area reach this handler.
    if (!m_content->geometry().contains(event->position().toPoint()))
        close();
}

void AnchoredPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnchoredPopup::closeEvent(QCloseEvent *event)
{
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

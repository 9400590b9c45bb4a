/*
 * Keeps an AwaitingServiceNote on a painted rounded card centred in its parent view. Resizes of
 * the view, caught by an event filter, re-centre it. setAwaiting places and raises the card before
 * showing it. New children of the view trigger a later raise, so the card stays on top.
 */
#include "shell/controls/awaiting_service_overlay.h"

#include "shell/controls/awaiting_service_note.h"
#include "shell/style/theme.h"

#include <algorithm>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kOverlayWidth = 300;
constexpr int kOverlayHeight = 120;
constexpr int kOverlayRadius = 12;

} // namespace

AwaitingServiceOverlay::AwaitingServiceOverlay(QWidget *view)
    : QWidget(view), m_note(new AwaitingServiceNote(this, AwaitingServiceNote::Awaited::records))
{
    setObjectName(QStringLiteral("awaitingServiceOverlay"));
    // Clicks pass through to the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_note);
    view->installEventFilter(this);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    hide();
}

void AwaitingServiceOverlay::setAwaiting(bool awaiting)
{
    if (awaiting) {
        place();
        raise();
    }
    setVisible(awaiting);
}

void AwaitingServiceOverlay::place()
{
    const QWidget *view = parentWidget();
    // At most 300 × 120, shrunk to leave 8 pixels each side: a view 250 wide and 400 high gives a
    // 234 × 120 card at (8, 140).
    const QSize size(std::min(kOverlayWidth, view->width() - 16), std::min(kOverlayHeight, view->height() - 16));
    setGeometry(
        QRect(QPoint((view->width() - size.width()) / 2, (view->height() - size.height()) / 2), size));
}

bool AwaitingServiceOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The raise is queued, so it runs from the event loop after the code that added the child is
    // done with it; it happens only while the overlay is shown.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // A view that adds children later (its own overlays) keeps the card on top.
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisibleTo(parentWidget()))
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void AwaitingServiceOverlay::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Inset by half a pixel so the 1-pixel border lies wholly inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kOverlayRadius, kOverlayRadius);
    painter.fillPath(card, scheme.surfaceContainerHigh);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.drawPath(card);
}

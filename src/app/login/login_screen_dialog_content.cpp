/*
 * Draws the framed card around a sign-in sub-page and runs its close button. The widget keeps
 * kGlow pixels free on every side for two glows, paints a dark rounded card with a thin border
 * inside them, and lays the content out 25 pixels further in. An optional close button calls the
 * back callback, and a plain Escape presses it too. The card fades in the first time it shows.
 */
#include "app/login/login_screen_dialog_content.h"

#include "app/login/entrance.h"
#include "shell/controls/material_icons.h"
#include "utils/app_colors.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGlow = 44; // room for the glows around the card
constexpr int kDialogRadius = 12;
const QColor kBlueAccent(0x44, 0x8a, 0xff);
const QColor kPurpleAccent(0xe0, 0x40, 0xfb);

// A soft glow: rings of falling opacity around `card`.
void paintGlow(QPainter &painter, const QRectF &card, QColor colour)
{
    for (int ring = kGlow; ring > 0; ring -= 2) {
        // Alpha rises inwards, from 0 at the outer ring (44) to 0.012 × (1 − 2/44) ≈ 0.0115 at the
        // innermost ring (2); the 22 overlapping rings add up to a soft edge.
        colour.setAlphaF(0.2 * 0.06 * (1.0 - qreal(ring) / kGlow));
        painter.setBrush(colour);
        painter.drawRoundedRect(card.adjusted(-ring, -ring, ring, ring), kDialogRadius + ring,
                                kDialogRadius + ring);
    }
}

} // namespace

LoginScreenDialogContent::LoginScreenDialogContent(QWidget *content, std::function<void()> onBack,
                                                   QWidget *parent)
    : QWidget(parent)
{
    // 500 plus 44 of glow room on each side gives 588.
    setMaximumWidth(kMaxWidth + 2 * kGlow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kGlow + 25, kGlow + 25, kGlow + 25, kGlow + 25);
    column->addWidget(content);

    if (onBack) {
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setAutoRaise(true);
        close->setIcon(MaterialIcons::icon(Glyph::Cancel, QColor(255, 255, 255, 97), 24));
        close->setIconSize(QSize(24, 24));
        close->setCursor(Qt::PointingHandCursor);
        // Without focus the button cannot take the keyboard away from the fields.
        close->setFocusPolicy(Qt::NoFocus);
        connect(close, &QToolButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
        m_close = close;
    }
}

void LoginScreenDialogContent::setCloseVisible(bool visible)
{
    if (m_close)
        m_close->setVisible(visible);
}

bool LoginScreenDialogContent::isCloseVisible() const
{
    // isVisibleTo is asked relative to this card, so the answer holds even while the card itself
    // is hidden.
    return m_close && m_close->isVisibleTo(this);
}

QSize LoginScreenDialogContent::sizeHint() const
{
    return {maximumWidth(), QWidget::sizeHint().height()};
}

void LoginScreenDialogContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    paintGlow(painter, card, kPurpleAccent);
    // The second glow sits 12 pixels down and to the right of the card.
    paintGlow(painter, card.translated(12, 12), QColor(0x21, 0x96, 0xf3));
    painter.setBrush(QColor::fromRgba(kDarkColor));
    painter.setPen(QPen(kBlueAccent, 0.3));
    painter.drawRoundedRect(card, kDialogRadius, kDialogRadius);
}

void LoginScreenDialogContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_close)
        m_close->move(width() - kGlow - 3 - m_close->width(), kGlow + 1);
}

void LoginScreenDialogContent::keyPressEvent(QKeyEvent *event)
{
    // Escape reaches the card when no field inside it takes the key for itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isCloseVisible()) {
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LoginScreenDialogContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show fades; later shows appear at once.
    if (m_poppedIn)
        return;
    m_poppedIn = true;
    Entrance::fadeIn(this, 0, 200);
}

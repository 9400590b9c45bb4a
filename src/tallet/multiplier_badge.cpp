/*
 * Draws the multiplier as a rounded badge sized from its bold 12-point text, scaled about its
 * centre by a pulse animation. Each animation step triggers a repaint, and paintEvent reads the
 * animation's value only while it runs, so at rest the badge draws at scale 1. setMultiplier
 * restarts the pulse only when the shown text changes and the widget is visible; showEvent starts
 * it on every show.
 */
#include "multiplier_badge.h"

#include "shell/style/theme.h"
#include "utils/tallet_functions.h"

#include <QPainter>

namespace {
constexpr qreal kPulseScale = 1.15;
constexpr int kPaddingX = 6;
constexpr int kPaddingY = 2;
} // namespace

MultiplierBadge::MultiplierBadge(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pulse.setDuration(1000);
    m_pulse.setEasingCurve(QEasingCurve::OutCubic);
    m_pulse.setStartValue(1.0);
    // The scale rises to kPulseScale in the first 30% of the second, then eases back to 1.
    m_pulse.setKeyValueAt(0.3, kPulseScale);
    m_pulse.setEndValue(1.0);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void MultiplierBadge::setMultiplier(double multiplier)
{
    // Comparing the formatted text skips the relayout, repaint and pulse when the shown form is
    // unchanged.
    const QString text = QStringLiteral("x") + removeTrailingZeros(multiplier);
    if (text == m_text)
        return;
    m_text = text;
    // The width follows the text, so the layout has to ask for a new size hint.
    updateGeometry();
    update();
    if (isVisible())
        m_pulse.start();
}

QFont MultiplierBadge::badgeFont() const
{
    QFont font = this->font();
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

QSize MultiplierBadge::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    const QSize badge(metrics.horizontalAdvance(m_text) + 2 * kPaddingX, metrics.height() + 2 * kPaddingY);
    // Room for the pulse, so that it never gets cut off.
    return (QSizeF(badge) * kPulseScale).toSize() + QSize(2, 2);
}

void MultiplierBadge::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_pulse.start();
}

void MultiplierBadge::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const qreal scale = isPulsing() ? m_pulse.currentValue().toReal() : 1.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.scale(scale, scale);
    const QSizeF size(metrics.horizontalAdvance(m_text) + 2 * kPaddingX, metrics.height() + 2 * kPaddingY);
    const QRectF badge(QPointF(-size.width() / 2, -size.height() / 2), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.secondaryContainer);
    painter.drawRoundedRect(badge, 6, 6);
    painter.setFont(font);
    painter.setPen(scheme.onSecondaryContainer);
    painter.drawText(badge, Qt::AlignCenter, m_text);
}

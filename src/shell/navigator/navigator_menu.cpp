/*
 * Draws a side-panel tile and animates its selection bar. The bar's height lives in a
 * QVariantAnimation whose end value is the target; barHeight reads the running value, or the end
 * value once stopped, and paintEvent draws from it on each step. setSelected restarts the
 * animation from the height shown now, so a reversal mid-way carries on instead of jumping. A tap
 * fires only when a left press and a left release both happen inside the tile.
 */
#include "shell/navigator/navigator_menu.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The tile is inset by kGap on every side, so the widget is kHeight plus twice kGap high: 48 + 6 =
// 54.
constexpr int kGap = 3;
constexpr int kTileRadius = 15;
constexpr int kBarWidth = 5;
constexpr int kMinimumLabelPixelSize = 13;

// Material's "fast out, slow in" curve.
QEasingCurve fastOutSlowIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QLabel *menuValueLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

NavigatorMenu::NavigatorMenu(bool selected, const QString &label, const std::optional<QString> &value,
                             const std::optional<QString> &subValue, QWidget *icon,
                             std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_onTap(std::move(onTap))
{
    setFixedHeight(kHeight + 2 * kGap);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    // The margins add kGap to the inner padding so that the content sits inside the inset tile: 19
    // pixels on the left and 15 on the right.
    row->setContentsMargins(kGap + 16, kGap, kGap + 12, kGap);
    row->setSpacing(16);
    if (icon)
        row->addWidget(icon);

    m_label = new ElidedLabel(label, this);
    m_label->setObjectName(QStringLiteral("menuLabel"));
    m_label->setFont(TextStyle::bodyMedium());
    m_label->setMinimumPixelSize(kMinimumLabelPixelSize);
    // Stretch 1 gives the label all spare width, so the values keep their size and the label
    // shrinks first.
    row->addWidget(m_label, 1);

    if (value || subValue) {
        auto *values = new QVBoxLayout;
        values->setSpacing(0);
        QFont bold = TextStyle::bodyMedium();
        bold.setBold(true);
        if (value) {
            m_value = menuValueLabel(*value, bold, this);
            values->addWidget(m_value);
        }
        if (subValue)
            values->addWidget(menuValueLabel(*subValue, TextStyle::bodySmall(), this));
        row->addLayout(values);
    }

    m_bar.setDuration(200);
    m_bar.setEasingCurve(fastOutSlowIn());
    m_bar.setStartValue(0.0);
    // With start and end both 0, an unselected tile shows no bar without the animation running.
    m_bar.setEndValue(0.0);
    connect(&m_bar, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // A tile built selected has both values at 20, so barHeight reports the full bar at once and
    // nothing plays.
    if (selected) {
        m_bar.setStartValue(qreal(kBarHeight));
        m_bar.setEndValue(qreal(kBarHeight));
    }
}

void NavigatorMenu::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The height is read before stop(), because afterwards barHeight would return the old end
    // value: a bar halfway up at 10, deselected, would otherwise restart from 20.
    const qreal from = barHeight();
    m_bar.stop();
    m_bar.setStartValue(from);
    m_bar.setEndValue(selected ? qreal(kBarHeight) : 0.0);
    m_bar.start();
    // The selected background is not animated, so it changes on this repaint.
    update();
}

void NavigatorMenu::setLabel(const QString &label)
{
    m_label->setText(label);
    setAccessibleName(label);
}

void NavigatorMenu::setValue(const QString &value)
{
    if (m_value)
        m_value->setText(value);
}

QString NavigatorMenu::value() const
{
    return m_value ? m_value->text() : QString();
}

qreal NavigatorMenu::barHeight() const
{
    return m_bar.state() == QAbstractAnimation::Running ? m_bar.currentValue().toReal()
                                                        : m_bar.endValue().toReal();
}

void NavigatorMenu::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF tile = QRectF(rect()).adjusted(kGap, kGap, -kGap, -kGap);
    if (m_selected) {
        painter.setBrush(scheme.surfaceContainerHighest);
        painter.drawRoundedRect(tile, kTileRadius, kTileRadius);
    }
    const qreal bar = barHeight();
    if (bar > 0) {
        painter.setBrush(scheme.primary);
        // The bar is centred on the tile and grows equally up and down: at 20 pixels in the
        // 54-pixel widget it runs from y 17 to 37, and a radius of half its 5-pixel width rounds
        // both ends fully.
        const QRectF barRect(tile.left(), tile.center().y() - bar / 2, kBarWidth, bar);
        painter.drawRoundedRect(barRect, kBarWidth / 2.0, kBarWidth / 2.0);
    }
}

void NavigatorMenu::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the press, so a right press followed by a left release is no tap.
    m_pressed = event->button() == Qt::LeftButton;
}

void NavigatorMenu::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared in every case, so each tap needs a fresh press.
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
}

QLabel *NavigatorMenu::iconLabel(char32_t glyph)
{
    auto *icon = new QLabel;
    // The connection's context is the label itself, so it is dropped when the label is deleted.
    const auto paint = [icon, glyph] {
        icon->setPixmap(MaterialIcons::icon(glyph, Theme::scheme().primary, 20).pixmap(20, 20));
    };
    // Painted once now, since the theme signal only covers later changes.
    paint();
    connect(&Theme::instance(), &Theme::changed, icon, paint);
    return icon;
}

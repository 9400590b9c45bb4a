/*
 * Builds a QComboBox whose items are generated by `offeredTimes`. The constructor selects the
 * entry that `selectedText` picks for the given value. A user pick goes from `activated` to
 * `picked`, which restarts the wave animation and reports the text, or the number in multiplier
 * mode. `paintEvent` replaces the style's face with a card, a mode icon and the value. The value's
 * letters are lifted by `m_wave` on each show and each pick, and the wheel is ignored.
 */
#include "shell/controls/time_dropdown.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kPadding = 8;
constexpr int kIconSize = 20;
constexpr int kGap = 12;

// Turns minutes into zero-padded hours and minutes; for example, 135 gives "02:15".
QString hhmm(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// One decimal, as the multiplier entries are written; nothing for a value that is not a number.
QString oneDecimal(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A non-number, infinity or NaN gives an empty text. No entry is empty, so `selectedText`
    // falls back to the first entry.
    if (!ok || !std::isfinite(number))
        return {};
    return QString::number(number, 'f', 1);
}

} // namespace

QStringList TimeDropdown::offeredTimes(bool isBreak, bool isMultiplier)
{
    QStringList times;
    if (isMultiplier) {
        // This gives 40 values: i 0 gives "1.0" and i 39 gives "4.9".
        for (int i = 0; i < 40; ++i)
            times.append(QString::number((10 + i) / 10.0, 'f', 1));
    } else {
        // Break mode lists 20 quarters, 00:00 to 04:45. Times of day list 96 quarters, 00:00 to
        // 23:45.
        const int count = isBreak ? 20 : 96;
        for (int i = 0; i < count; ++i)
            times.append(hhmm(i * 15));
    }
    return times;
}

QString TimeDropdown::selectedText(const QVariant &value, bool isBreak, bool isMultiplier)
{
    const QStringList times = offeredTimes(isBreak, isMultiplier);
    if (value.isNull() || !value.isValid())
        return times.first();
    // A multiplier is written with one decimal, so 2 matches "2.0". Other values must match
    // exactly, so "9:00" is not found and the first entry is shown.
    const QString text = isMultiplier ? oneDecimal(value) : value.toString();
    return times.contains(text) ? text : times.first();
}

TimeDropdown::TimeDropdown(const QVariant &value, Changed onChanged, Options options, QWidget *parent)
    : QComboBox(parent), m_onChanged(std::move(onChanged)), m_break(options.isBreak && !options.isMultiplier),
      m_multiplier(options.isMultiplier)
{
    const QStringList times = offeredTimes(m_break, m_multiplier);
    addItems(times);
    // `selectedText` always returns an offered text, so `indexOf` finds it.
    setCurrentIndex(int(times.indexOf(selectedText(value, m_break, m_multiplier))));
    setMaxVisibleItems(10);
    // A list of ten rows under the face, not the style's menu over the whole screen height.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_wave.setStartValue(0.0);
    m_wave.setEndValue(1.0);
    m_wave.setDuration(450);
    connect(&m_wave, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // `activated` fires only on a user pick, not on `setCurrentIndex`. The constructor's selection
    // therefore reports nothing.
    connect(this, &QComboBox::activated, this, &TimeDropdown::picked);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void TimeDropdown::picked(int index)
{
    const QString text = itemText(index);
    // Stopping first restarts the wave from the beginning even if it is in the middle of running.
    m_wave.stop();
    m_wave.start();
    if (!m_onChanged)
        return;
    if (m_multiplier)
        m_onChanged(text.toDouble());
    else
        m_onChanged(text);
}

QSize TimeDropdown::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::Medium);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("00:00"));
    // The width fits "00:00" in the medium weight between the padding, the icon and the gap. The
    // multiplier texts are narrower, so they fit as well.
    return {kPadding + kIconSize + kGap + textWidth + kPadding + 4, 40};
}

void TimeDropdown::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    m_wave.start();
}

void TimeDropdown::wheelEvent(QWheelEvent *event)
{
    // Ignoring the event passes it up to the parent, so the surrounding form scrolls.
    event->ignore();
}

void TimeDropdown::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Falls back to the surface colour when the scheme has no valid container-high colour.
    QColor background = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
    painter.setPen(hasFocus() ? QPen(scheme.primary, 1.5) : Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(card, 8, 8);

    const QColor iconColour = m_multiplier ? QColor(0x388E3C) : m_break ? QColor(0xF57C00) : QColor(0x1976D2);
    const QRect iconRect(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    painter.setFont(MaterialIcons::font(kIconSize));
    painter.setPen(iconColour);
    painter.drawText(iconRect, Qt::AlignCenter,
                     MaterialIcons::glyph(m_multiplier ? Glyph::Close : Glyph::Schedule));

    // The value, its letters lifted one after another by a short wave.
    QFont valueFont = font();
    valueFont.setWeight(QFont::Medium);
    painter.setFont(valueFont);
    painter.setPen(scheme.onSurface);
    const QFontMetricsF metrics(valueFont);
    const QString text = currentText();
    // When idle, `t` is 1, which leaves every letter at rest.
    const qreal t = m_wave.state() == QAbstractAnimation::Running ? m_wave.currentValue().toReal() : 1.0;
    const qreal baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    qreal x = iconRect.right() + 1 + kGap;
    // For letter i the phase is t·span − i, clamped to 0..2, and the lift is sin(phase/2·π)·3,
    // which peaks at 3 pixels at phase 1. The two extra steps let the wave pass the last letter,
    // so at t 1 every phase reaches 2 and nothing is lifted. For example, with "08:30" and t 0.5,
    // letter 2 has phase 1.5 and a lift of about 2.1.
    const qreal span = text.size() + 2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qreal phase = std::clamp(t * span - qreal(i), 0.0, 2.0);
        const qreal lift = phase < 2.0 ? std::sin(phase / 2.0 * M_PI) * 3.0 : 0.0;
        painter.drawText(QPointF(x, baseline - lift), text.at(i));
        // Letters are placed one by one by their own advances, so no kerning applies between them.
        x += metrics.horizontalAdvance(text.at(i));
    }
}

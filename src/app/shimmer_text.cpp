/*
 * Draws one centred line that shrinks one pixel at a time to fit the width, and repaints about
 * every 33 ms while shown. Each 3000 ms period opens with a 2000 ms sweep of a colour gradient
 * across the text, then stays plain white.
 */
#include "app/shimmer_text.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {

// White, blue accent, purple accent, pink accent, yellow accent and white again.
const QRgb kShimmerColours[] = {0xffffffff, 0xff448aff, 0xffe040fb, 0xffff4081, 0xffffff00, 0xffffffff};

} // namespace

ShimmerText::ShimmerText(const QString &text, const QFont &font, int minimumPixelSize, QWidget *parent)
    : QWidget(parent), m_text(text), m_font(font), m_minimumPixelSize(minimumPixelSize)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    m_frame.setInterval(33);
    connect(&m_frame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QFont ShimmerText::fittedFont() const
{
    QFont font = m_font;
    // Steps down from the given pixel size until the text fits the width; if even one pixel above
    // the minimum is too wide, the minimum is used whether it fits or not.
    for (int size = m_font.pixelSize(); size > m_minimumPixelSize; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(m_text) <= width())
            return font;
    }
    font.setPixelSize(m_minimumPixelSize);
    return font;
}

QSize ShimmerText::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ShimmerText::minimumSizeHint() const
{
    QFont smallest = m_font;
    smallest.setPixelSize(m_minimumPixelSize);
    // Width at the smallest size but height at the full size, so the widget's height never shrinks
    // with the text.
    return {QFontMetrics(smallest).horizontalAdvance(m_text), QFontMetrics(m_font).height()};
}

void ShimmerText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fittedFont();
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
    const qreal left = (width() - textWidth) / 2.0;

    // Before the first showing the clock is invalid and the phase is set to kSweepMs, so the text
    // paints plain white.
    const qint64 phase = m_clock.isValid() ? m_clock.elapsed() % kPeriodMs : kSweepMs;
    if (phase < kSweepMs) {
        // The band travels from just left of the text to just right of it.
        const qreal progress = qreal(phase) / kSweepMs;
        // The band is one text width wide: at phase 0 it ends at the text's left edge, at 1000 ms
        // (progress 0.5) it covers the text exactly, and at 2000 ms it starts at the right edge.
        const qreal bandStart = left - textWidth + progress * 2.0 * textWidth;
        QLinearGradient band(bandStart, 0, bandStart + textWidth, 0);
        const int count = int(std::size(kShimmerColours));
        for (int i = 0; i < count; ++i)
            band.setColorAt(qreal(i) / (count - 1), QColor::fromRgba(kShimmerColours[i]));
        painter.setPen(QPen(QBrush(band), 1));
    } else {
        painter.setPen(Qt::white);
    }
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void ShimmerText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_clock.isValid())
        m_clock.start();
    m_frame.start();
}

void ShimmerText::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frame.stop();
}

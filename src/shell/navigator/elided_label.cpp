/*
 * Draws one line of text, first trying smaller font pixel sizes down to a minimum and then eliding
 * what still does not fit. fittingFont redoes this search on every paint and every query, so the
 * shown size follows the current width with no cached state. The size hints always use the
 * unshrunk font.
 */
#include "shell/navigator/elided_label.h"

#include <QPainter>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The size hint depends on the text, so the layout is told to ask again.
    updateGeometry();
    update();
}

void ElidedLabel::setMinimumPixelSize(int pixelSize)
{
    m_minimumPixelSize = pixelSize;
    update();
}

void ElidedLabel::setColor(const QColor &colour)
{
    m_color = colour;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QFont ElidedLabel::fittingFont() const
{
    QFont shown = font();
    if (m_minimumPixelSize <= 0)
        return shown;
    // A font set in points reports pixelSize -1, so the size it resolves to is taken from
    // QFontInfo.
    const int natural = shown.pixelSize() > 0 ? shown.pixelSize() : QFontInfo(shown).pixelSize();
    // Tries from the natural size down to one above the minimum, e.g. 24 with minimum 18 tries 24
    // to 19; the first that fits the width is drawn.
    for (int size = natural; size > m_minimumPixelSize; --size) {
        shown.setPixelSize(size);
        if (QFontMetrics(shown).horizontalAdvance(m_text) <= width())
            return shown;
    }
    // When nothing fits, the minimum is used, or the natural size if that is already smaller, so
    // the font never grows.
    shown.setPixelSize(std::min(m_minimumPixelSize, natural));
    return shown;
}

QString ElidedLabel::shownText() const
{
    return QFontMetrics(fittingFont()).elidedText(m_text, Qt::ElideRight, width());
}

int ElidedLabel::shownPixelSize() const
{
    return fittingFont().pixelSize();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A zero minimum width lets layouts squeeze the label; shrinking and elision cover the rest.
    return {0, QFontMetrics(font()).height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont shown = fittingFont();
    painter.setFont(shown);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine,
                     QFontMetrics(shown).elidedText(m_text, Qt::ElideRight, width()));
}

/*
 * Paints one stat box of a summary card by hand and keeps the result in a cached pixmap.
 * setContent stores the label, count, amount and colours and drops the cache; a resize or a font,
 * palette or style change drops it too. paintEvent calls draw into a fresh pixmap only when the
 * cache is empty or was made for another device pixel ratio; otherwise it copies the cached pixmap
 * to the widget.
 */
#include "dashboard/summary_stat_box.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Layout in pixels shared by sizeHint and draw: the outer margin, the badge's diameter and the gap
// between the badge row and the amount line.
constexpr int kPadding = 8;
constexpr int kBadge = 20;
constexpr int kLineGap = 4;

QFont sized(const QFont &base, int pixelSize, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

SummaryStatBox::SummaryStatBox(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryStatBox::setContent(const QString &label, int count, const QString &amount, const QColor &colour,
                                const QColor &amountColour)
{
    m_label = label;
    m_count = count;
    m_amount = amount;
    m_colour = colour;
    m_amountColour = amountColour;
    setToolTip(amount);
    m_picture = QPixmap();
    update();
}

QSize SummaryStatBox::sizeHint() const
{
    const int amountHeight = QFontMetrics(sized(font(), 14, true)).height();
    // The height is the two margins, the badge row, the gap and one line of the 14-pixel bold
    // amount font. With a 17-pixel line that is 8 + 20 + 4 + 17 + 8 = 57.
    return {120, kPadding + kBadge + kLineGap + amountHeight + kPadding};
}

QSize SummaryStatBox::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

void SummaryStatBox::resizeEvent(QResizeEvent *event)
{
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}

void SummaryStatBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange)
        m_picture = QPixmap();
    QWidget::changeEvent(event);
}

void SummaryStatBox::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and tagged with the ratio, so draw still works in
    // widget coordinates. A window moved to a screen with another ratio gets a sharp new copy.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter into(&m_picture);
        draw(into);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void SummaryStatBox::draw(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The path is inset by half a pixel so the 1-pixel border falls on pixel centres inside the
    // widget instead of being half clipped.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor tint = m_colour;
    tint.setAlphaF(0.10);
    painter.fillPath(box, tint);
    QColor border = m_colour;
    border.setAlphaF(0.35);
    painter.setPen(QPen(border, 1));
    painter.drawPath(box);

    const QRectF badge(kPadding, kPadding, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(badge);
    const QString count = QString::number(m_count);
    // Counts of three or more digits drop to 9 pixels to fit the 20-pixel badge.
    painter.setFont(sized(font(), count.size() > 2 ? 9 : 11, true));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, count);

    const int textLeft = kPadding + kBadge + 6;
    const QFont labelFont = sized(font(), 13, true);
    painter.setFont(labelFont);
    painter.setPen(m_colour);
    const QRect labelRect(textLeft, kPadding, width() - textLeft - kPadding, kBadge);
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, labelRect.width()));

    const QFont amountFont = sized(font(), 14, true);
    painter.setFont(amountFont);
    painter.setPen(m_amountColour);
    const QRect amountRect(kPadding, kPadding + kBadge + kLineGap, width() - 2 * kPadding,
                           QFontMetrics(amountFont).height());
    painter.drawText(amountRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(amountFont).elidedText(m_amount, Qt::ElideRight, amountRect.width()));
}

#include "shell/controls/date_badge.h"

#include "shell/navigator/text_style.h"
#include "utils/application_settings.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace DateBadge {

Look green()
{
    return {QColor(0x4C, 0xAF, 0x50), QColor(0xC8, 0xE6, 0xC9), QColor(0x2E, 0x7D, 0x32)};
}

Look red()
{
    return {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0xCD, 0xD2), QColor(0xC6, 0x28, 0x28)};
}

QString weekday(const QDateTime &date)
{
    const QLocale locale(settings().language());
    return locale.toUpper(locale.toString(date.toLocalTime().date(), QStringLiteral("ddd")));
}

void paint(QPainter &painter, const QPoint &topLeft, const QDateTime &date, const Look &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * look.opacity);
    const QRectF box(topLeft, QSizeF(kWidth, kHeight));
    // The shadow: black at 20 %, 2 below, softened by two wider passes.
    painter.setPen(Qt::NoPen);
    for (int spread = 2; spread >= 0; --spread) {
        painter.setBrush(QColor(0, 0, 0, 18 + (2 - spread) * 8));
        painter.drawRoundedRect(box.translated(0, 2).adjusted(-spread, -spread, spread, spread), 8 + spread,
                                8 + spread);
    }
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, 8, 8);

    const qreal bandHeight = 16;
    QPainterPath band;
    band.addRoundedRect(box, 8, 8);
    QPainterPath top;
    top.addRect(QRectF(box.left(), box.top(), box.width(), bandHeight));
    painter.setBrush(look.band);
    painter.drawPath(band.intersected(top));

    painter.setFont(TextStyle::make(10, QFont::Bold));
    painter.setPen(look.bandText);
    const QDateTime local = date.toLocalTime();
    painter.drawText(QRectF(box.left(), box.top(), box.width(), bandHeight), Qt::AlignCenter, weekday(local));
    painter.setFont(TextStyle::make(look.dayPixelSize, QFont::Bold));
    painter.setPen(look.day);
    painter.drawText(QRectF(box.left(), box.top() + bandHeight, box.width(), box.height() - bandHeight),
                     Qt::AlignCenter, QString::number(local.date().day()));
    painter.restore();
}

} // namespace DateBadge

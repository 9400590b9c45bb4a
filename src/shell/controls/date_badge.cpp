/*
 * Draws the date badge of the ledger lists and caches each distinct drawing in QPixmapCache. paint
 * takes the weekday and day in local time and builds a key from every input that changes the
 * pixels: text, day, all colours, size, opacity and device pixel ratio. Only on a cache miss does
 * it call draw into a transparent pixmap. That pixmap includes the shadow margins, so it is placed
 * kMargin up and left of topLeft.
 */
#include "shell/controls/date_badge.h"

#include "shell/navigator/text_style.h"
#include "utils/application_settings.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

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
    // The short "ddd" name in the settings' language, upper-cased by that locale's own casing
    // rules.
    return locale.toUpper(locale.toString(date.toLocalTime().date(), QStringLiteral("ddd")));
}

namespace {

// The badge and its shadow drawn around the box at `box`.
void draw(QPainter &painter, const QRectF &box, const QString &weekdayText, int day, const Look &look)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow: black at 20 %, 2 below, softened by two wider passes.
    painter.setPen(Qt::NoPen);
    // Passes at spread 2, 1 and 0 use alpha 18, 26 and 34, each smaller than the last, so the
    // darkest part stacks under the box and the edge fades.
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
    // Cutting the rounded box with a 16-high rectangle gives a band with rounded top corners and a
    // straight bottom edge.
    painter.drawPath(band.intersected(top));

    painter.setFont(TextStyle::make(10, QFont::Bold));
    painter.setPen(look.bandText);
    painter.drawText(QRectF(box.left(), box.top(), box.width(), bandHeight), Qt::AlignCenter, weekdayText);
    painter.setFont(TextStyle::make(look.dayPixelSize, QFont::Bold));
    painter.setPen(look.day);
    painter.drawText(QRectF(box.left(), box.top() + bandHeight, box.width(), box.height() - bandHeight),
                     Qt::AlignCenter, QString::number(day));
}

// The room the shadow takes around the box.
constexpr int kMargin = 3;
constexpr int kBottomMargin = 5;

} // namespace

void paint(QPainter &painter, const QPoint &topLeft, const QDateTime &date, const Look &look)
{
    const QDateTime local = date.toLocalTime();
    const QString weekdayText = weekday(local);
    const int day = local.date().day();
    // A list shows the same few badges on every row and repaints them often (a push moves the
    // balances of many rows): each badge is drawn once into a picture and copied from then on.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("dateBadge/%1/%2/%3/%4/%5/%6/%7/%8/%9")
                            .arg(weekdayText)
                            .arg(day)
                            .arg(look.fill.rgba())
                            .arg(look.band.rgba())
                            .arg(look.bandText.rgba())
                            .arg(look.day.rgba())
                            .arg(look.dayPixelSize)
                            .arg(look.opacity)
                            .arg(ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // 45 + 2 × 3 = 51 wide and 54 + 3 + 5 = 62 high; at ratio 2 the pixmap holds 102 × 124
        // pixels.
        const QSize size(kWidth + 2 * kMargin, kHeight + kMargin + kBottomMargin);
        picture = QPixmap(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        // The opacity is baked into the picture, which is why it is part of the key.
        into.setOpacity(look.opacity);
        draw(into, QRectF(QPointF(kMargin, kMargin), QSizeF(kWidth, kHeight)), weekdayText, day, look);
        into.end();
        QPixmapCache::insert(key, picture);
    }
    // The picture starts kMargin before the box, so shifting back puts the box itself at topLeft.
    painter.drawPixmap(topLeft - QPoint(kMargin, kMargin), picture);
}

} // namespace DateBadge

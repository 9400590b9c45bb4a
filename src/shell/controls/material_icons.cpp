#include "shell/controls/material_icons.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Code points of the outlined symbol set that the bundled font does not carry.
char32_t availableCodePoint(char32_t codePoint)
{
    switch (codePoint) {
    case 0xF0D3: // people at work: the group of people
        return 0xE7EF;
    case 0xE66D: // blank page: the plain document
        return 0xE24D;
    default:
        return codePoint;
    }
}

} // namespace

QString MaterialIcons::glyph(char32_t codePoint)
{
    const char32_t code = availableCodePoint(codePoint);
    return QString::fromUcs4(&code, 1);
}

QFont MaterialIcons::font(int pixelSize)
{
    QFont font(QString::fromLatin1(kFamily));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon MaterialIcons::icon(char32_t codePoint, const QColor &colour, int pixelSize)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setFont(font(pixelSize));
        painter.setPen(colour);
        painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(codePoint));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

#pragma once

// Screen tests run in a private X server (tests marked XVFB) and save what it shows as PNG files
// into CORVANA_SCREENSHOT_DIR, the build folder's screenshots/, for a person to look at.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>

// What the X server shows inside `area` (in screen coordinates), saved under `name` when given.
inline QImage screenArea(const QRect &area, const QString &name = {})
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (!name.isEmpty()) {
        QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        image.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name);
    }
    return image;
}

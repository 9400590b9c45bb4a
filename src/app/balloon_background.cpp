/*
 * Loads the balloon picture from the resources and paints it centred over a dark fill, scaled so
 * it covers the whole area.
 */
#include "app/balloon_background.h"

#include "utils/app_colors.h"

#include <QPainter>

QPixmap balloonBackground()
{
    return QPixmap(QStringLiteral(":/assets/images/background_ballon.png"));
}

void paintBalloonBackground(QPainter &painter, const QRect &area, const QPixmap &picture)
{
    painter.fillRect(area, QColor::fromRgba(kDarkColor));
    if (picture.isNull())
        return;
    // A 1000×500 picture in a 400×400 area scales to 800×400. The centring then offsets it by -200
    // pixels horizontally.
    const QSize covered = picture.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint(area.x() + (area.width() - covered.width()) / 2,
                              area.y() + (area.height() - covered.height()) / 2),
                       covered);
    painter.save();
    // Smooth scaling applies only to this draw, because restore() turns it off again.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture);
    painter.restore();
}

/*
 * Paints circular avatars. avatarInitials turns a name into letters. avatarPhotoFor fetches a web
 * photo through NetworkImageCache and asks for a repaint when it arrives. paintAvatar draws the
 * outer disc, then clips to the inner circle and fills it with the photo, a placeholder or the
 * initials.
 */
#include "shell/controls/avatar_painter.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

QString avatarInitials(const QString &name)
{
    QStringList letters;
    // Splits only on spaces and drops empty parts, so each part has a first character; an empty or
    // all-space name gives no letters.
    const QStringList parts = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // A first character that starts a surrogate pair takes both code units, so the letter is
        // not cut in half.
        const qsizetype length = part.at(0).isHighSurrogate() && part.size() > 1 ? 2 : 1;
        // Raised as the program's language does: "i" gives "İ" in Turkish and Azerbaijani.
        letters.append(Formating().capitalize(part.left(length)));
    }
    // Three or more letters are cut to the first two; one or two are kept.
    if (letters.size() >= 3)
        letters = letters.mid(0, 2);
    return letters.join(QString());
}

bool avatarWantsPhoto(const AvatarLook &look)
{
    return !look.imageUrl.isEmpty() && NetworkImageCache::isWebAddress(look.imageUrl);
}

QImage avatarPhotoFor(const AvatarLook &look, QWidget *repaintTarget)
{
    if (!avatarWantsPhoto(look))
        return {};
    NetworkImageCache &cache = NetworkImageCache::instance();
    const QUrl url(look.imageUrl.trimmed());
    QImage photo = cache.cached(url);
    // A photo is requested only in state none, so repeated paints while it loads or after it
    // failed do not ask again. The QPointer makes the callback skip a target deleted before the
    // image arrives.
    if (photo.isNull() && cache.state(url) == NetworkImageCache::State::none && repaintTarget) {
        QPointer<QWidget> target(repaintTarget);
        cache.load(url, repaintTarget, [target](const QImage &, const QString &) {
            if (target)
                target->update();
        });
    }
    return photo;
}

void paintAvatar(QPainter &painter, const QPointF &centre, const AvatarLook &look, const QImage &photo)
{
    // save() and restore() leave the caller's pen, brush, clip and font as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const qreal r = look.radius;
    painter.setBrush(look.color);
    // With the defaults, the 21-pixel outer disc and the 20-pixel inner circle leave a 1-pixel
    // ring of look.color.
    painter.drawEllipse(centre, r + look.ring, r + look.ring);

    const QRectF inner(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath circle;
    circle.addEllipse(inner);
    painter.setClipPath(circle);
    if (avatarWantsPhoto(look)) {
        if (!photo.isNull()) {
            // Scaled to cover the circle, centred.
            const QSizeF size = QSizeF(photo.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                                size.height());
            painter.drawImage(target, photo);
        } else {
            // Placeholder: a disc in look.color, at most 20 pixels in radius, under a white person
            // glyph.
            painter.drawEllipse(centre, qMin<qreal>(r, 20), qMin<qreal>(r, 20));
            painter.setPen(Qt::white);
            painter.setFont(MaterialIcons::font(25));
            painter.drawText(inner, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Person));
        }
    } else {
        // The program's font, whatever the painter drew last (a row's icon leaves the icon font).
        QFont font;
        font.setPixelSize(16);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignCenter, avatarInitials(look.name));
    }
    painter.restore();
}

/*
 * Shows an avatar described by an AvatarLook. setLook sizes the widget to the ring's outer
 * diameter. It keeps the loaded photo when the address is unchanged; otherwise it takes the photo
 * from the network image cache or starts a load. The paint pass hands the look and photo to
 * paintAvatar.
 */
#include "shell/controls/profil_avatar_widget.h"

#include "shell/controls/network_image_cache.h"

#include <QPainter>

ProfilAvatarWidget::ProfilAvatarWidget(const AvatarLook &look, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setLook(look);
}

void ProfilAvatarWidget::setLook(const AvatarLook &look)
{
    // For example, radius 20 and ring 2 give a 44-pixel square.
    const int side = qCeil(2 * (look.radius + look.ring));
    setFixedSize(side, side);
    // The comparison is made before m_look is overwritten, old address against new.
    const bool sameAddress = look.imageUrl == m_look.imageUrl && !m_photo.isNull();
    m_look = look;
    if (!sameAddress)
        m_photo = {};
    if (avatarWantsPhoto(m_look) && m_photo.isNull()) {
        const QUrl url(m_look.imageUrl.trimmed());
        m_photo = NetworkImageCache::instance().cached(url);
        if (m_photo.isNull()) {
            NetworkImageCache::instance().load(
                url, this, [this, address = m_look.imageUrl](const QImage &image, const QString &) {
                    // A load that finishes after the address changed is dropped, so an older photo
                    // cannot cover a newer look.
                    if (address != m_look.imageUrl)
                        return;
                    m_photo = image;
                    update();
                });
        }
    }
    update();
}

void ProfilAvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAvatar(painter, QRectF(rect()).center(), m_look, m_photo);
}

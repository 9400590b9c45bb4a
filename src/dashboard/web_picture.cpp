/*
 * Holds one picture by its address and raises changed after each step: cleared, taken from the
 * cache, or loaded.
 */
#include "dashboard/web_picture.h"

#include "dashboard/user_look.h"
#include "shell/controls/network_image_cache.h"

#include <QUrl>

WebPicture::WebPicture(QObject *parent) : QObject(parent) {}

void WebPicture::setAddress(const QString &address)
{
    // m_known lets the very first call run even when the address equals the default one.
    if (m_known && address == m_address)
        return;
    m_known = true;
    m_address = address;
    m_image = QImage();
    if (!UserLook::isPicture(address)) {
        m_state = State::none;
        Q_EMIT changed();
        return;
    }
    const QUrl url(address);
    m_image = NetworkImageCache::instance().cached(url);
    m_state = m_image.isNull() ? State::loading : State::ready;
    Q_EMIT changed();
    if (m_state == State::ready)
        return;
    NetworkImageCache::instance().load(url, this, [this, address](const QImage &image, const QString &) {
        // A reply for an address that was replaced in the meantime is dropped.
        if (address != m_address)
            return;
        m_image = image;
        m_state = image.isNull() ? State::failed : State::ready;
        Q_EMIT changed();
    });
}

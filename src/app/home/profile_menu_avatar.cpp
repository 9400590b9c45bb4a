/*
 * Draws the profile-menu avatar from a WebPicture that loads the current user's "image" address: a
 * surface-coloured disc, then, clipped to the inner circle, either the photo filling it or a
 * role-coloured gradient with a person glyph, then the hover layer and a focus ring. sync re-reads
 * the address and the spinner's visibility whenever the picture or the user record changes. Theme
 * changes recolour the spinner and repaint.
 */
#include "app/home/profile_menu_avatar.h"

#include "dashboard/user_look.h"
#include "dashboard/web_picture.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QPainterPath>

ProfileMenuAvatar::ProfileMenuAvatar(int diameter, int ring, QWidget *parent)
    : HoverButton(parent), m_diameter(diameter), m_ring(ring), m_picture(new WebPicture(this)),
      m_spinner(new ProgressSpinner(24, 2.5, Theme::scheme().primary, this))
{
    setObjectName(QStringLiteral("profileMenuAvatar"));
    // The widget covers the picture plus the ring on both sides: 100 across with a ring of 4 gives
    // 108.
    setFixedSize(diameter + 2 * ring, diameter + 2 * ring);
    // Centres the 24-pixel spinner: (108 - 24) / 2 puts it 42 from the top-left.
    m_spinner->move((width() - 24) / 2, (height() - 24) / 2);
    connect(m_picture, &WebPicture::changed, this, &ProfileMenuAvatar::sync);
    currentUserData().listen(this, [this] { sync(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        m_spinner->setColor(Theme::scheme().primary);
        update();
    });
    sync();
}

void ProfileMenuAvatar::sync()
{
    // Handed the address again at every sync, both when the record changes and when the picture
    // itself reports a change.
    m_picture->setAddress(currentUserData().value(QStringLiteral("image")).toString());
    m_spinner->setVisible(isLoading());
    update();
}

bool ProfileMenuAvatar::showsPicture() const
{
    return !m_picture->image().isNull();
}

bool ProfileMenuAvatar::isLoading() const
{
    return m_picture->state() == WebPicture::State::loading;
}

void ProfileMenuAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme &scheme = Theme::scheme();
    const QPointF centre = QRectF(rect()).center();
    const qreal r = m_diameter / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.surface);
    // The outer disc, the ring's radius wider than the picture, forms the ring around it.
    painter.drawEllipse(centre, r + m_ring, r + m_ring);

    const QRectF inner(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath circle;
    circle.addEllipse(inner);
    // Everything drawn until clipping is switched off stays inside the picture's circle.
    painter.setClipPath(circle);
    const QImage &photo = m_picture->image();
    if (!photo.isNull()) {
        // Expanding keeps the photo's shape while covering the whole circle: a 200×100 photo on a
        // 100 circle becomes 200×100, centred, and the clip cuts off its sides.
        const QSizeF size = QSizeF(photo.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                                 size.height()),
                          photo);
    } else {
        const QColor role = UserLook::getRoleColor(userRoles());
        QColor from = role;
        from.setAlphaF(0.2);
        QColor to = role;
        to.setAlphaF(0.1);
        QLinearGradient soft(inner.topLeft(), inner.bottomRight());
        soft.setColorAt(0, from);
        soft.setColorAt(1, to);
        // The surface goes under the semi-transparent gradient, so the colour does not depend on
        // what lies behind the widget.
        painter.fillRect(inner, scheme.surface);
        painter.fillRect(inner, soft);
        // While the picture loads the spinner is shown, so the glyph is left out to keep the two
        // from overlapping.
        if (!isLoading()) {
            painter.setPen(scheme.primary);
            painter.setFont(MaterialIcons::font(50));
            painter.drawText(inner, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Person));
        }
    }
    const qreal overlay = hoverProgress();
    if (overlay > 0) {
        // The dark layer follows the hover progress up to half opacity (127 of 255), with the
        // camera glyph fading in at the same rate.
        painter.fillRect(inner, QColor(0, 0, 0, int(127 * overlay)));
        QColor white(Qt::white);
        white.setAlphaF(overlay);
        painter.setPen(white);
        painter.setFont(MaterialIcons::font(32));
        painter.drawText(inner, Qt::AlignCenter, MaterialIcons::glyph(Glyph::CameraAlt));
    }
    if (hasFocus()) {
        // The focus ring lies outside the picture's circle, so the clip is lifted; the radius
        // stays one pixel inside the widget's edge so the 2-pixel pen is not cut.
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(scheme.primary, 2, Qt::DotLine));
        painter.drawEllipse(centre, r + m_ring - 1, r + m_ring - 1);
    }
}

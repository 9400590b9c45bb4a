/*
 * Lays avatars in a row from the left, each place m_step to the right of the one before.
 * placeCount works out how many places fit the width. shownCount and hiddenCount split the avatars
 * between drawn places and a "+N" badge in the next place, and paintEvent draws from those counts.
 */
#include "shell/controls/avatar_strip.h"

#include "shell/style/theme.h"

#include <QPainter>

namespace {

// 41 pixels with radius 20 and ring 0.5.
constexpr qreal kDiameter = 2 * (AvatarStrip::kRadius + AvatarStrip::kRing);

} // namespace

AvatarStrip::AvatarStrip(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void AvatarStrip::setOverlap(qreal fraction)
{
    // The step is the diameter less the overlapped share: 0.3 gives 41 × 0.7 = 28.7 pixels.
    m_step = kDiameter * (1 - fraction);
    update();
}

void AvatarStrip::setAvatars(const QList<std::optional<AvatarLook>> &avatars)
{
    m_avatars = avatars;
    update();
}

int AvatarStrip::placeCount() const
{
    if (width() < kDiameter)
        return 0;
    // The first place needs a full diameter, each further one a step: a width of 100 gives 1 +
    // int(59 / 28.7) = 3 places.
    return 1 + int((width() - kDiameter) / m_step);
}

int AvatarStrip::shownCount() const
{
    const int places = placeCount();
    const int count = int(m_avatars.size());
    // When not all fit, one place is given up for the badge: five avatars in three places show two
    // and "+3".
    return count <= places ? count : std::max(0, places - 1);
}

int AvatarStrip::hiddenCount() const
{
    return int(m_avatars.size()) - shownCount();
}

QSize AvatarStrip::sizeHint() const
{
    // The width showing every avatar, plus a pixel for truncation: five avatars need int(41 + 4 ×
    // 28.7) + 1 = 156.
    return {int(kDiameter + m_step * std::max<qsizetype>(0, m_avatars.size() - 1)) + 1, kHeight};
}

void AvatarStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &scheme = Theme::scheme();
    const qreal y = height() / 2.0;
    const int shown = shownCount();
    for (int i = 0; i < shown; ++i) {
        const QPointF centre(kDiameter / 2 + i * m_step, y);
        if (const std::optional<AvatarLook> &look = m_avatars[i]) {
            paintAvatar(painter, centre, *look, avatarPhotoFor(*look, this));
        } else {
            // A place without a look is a filled circle edged in the surface colour.
            painter.setPen(QPen(scheme.surface, 1));
            painter.setBrush(scheme.outlineVariant);
            painter.drawEllipse(centre, kRadius + kRing, kRadius + kRing);
        }
    }
    if (const int hidden = hiddenCount(); hidden > 0) {
        const QPointF centre(kDiameter / 2 + shown * m_step, y);
        painter.setPen(QPen(scheme.surface, 1));
        painter.setBrush(scheme.primary);
        painter.drawEllipse(centre, kRadius + kRing, kRadius + kRing);
        QFont font = this->font();
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(scheme.onPrimary);
        painter.drawText(QRectF(centre.x() - kDiameter / 2, 0, kDiameter, height()), Qt::AlignCenter,
                         QStringLiteral("+%1").arg(hidden));
    }
}

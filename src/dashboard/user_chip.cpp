/*
 * Draws the header's user chip: two right-aligned labels for the name and e-mail beside a round
 * avatar. Both widgets read the current user's entries through entry and follow changes to
 * currentUserData. The avatar also loads the "image" entry through a WebPicture and repaints when
 * the picture, the theme or the hover state changes. UserChip::refresh rewrites the labels and the
 * e-mail colour, and it runs on user, language and theme changes.
 */
#include "dashboard/user_chip.h"

#include "dashboard/user_look.h"
#include "dashboard/web_picture.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kPictureBackground(0x21, 0x96, 0xF3);

QString entry(const QString &key)
{
    return currentUserData().value(key).toString();
}

} // namespace

UserChipAvatar::UserChipAvatar(QWidget *parent) : HoverButton(parent), m_picture(new WebPicture(this))
{
    setObjectName(QStringLiteral("userChipAvatar"));
    // Leaves room for the circle, its ring and the glow on each side: 2 × (20 + 2 + 8) = 60 pixels
    // square.
    const int side = 2 * (kRadius + kRing + kGlow);
    setFixedSize(side, side);
    connect(m_picture, &WebPicture::changed, this, qOverload<>(&QWidget::update));
    m_picture->setAddress(entry(QStringLiteral("image")));
    // Setting the address again on any user change is cheap, because WebPicture ignores an address
    // it already holds.
    currentUserData().listen(this, [this] {
        m_picture->setAddress(entry(QStringLiteral("image")));
        update();
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString UserChipAvatar::shownInitials() const
{
    if (!m_picture->image().isNull())
        return QString();
    return UserLook::_getInitials(entry(QStringLiteral("name")));
}

QColor UserChipAvatar::background() const
{
    // Blue is chosen by the address alone, so it also shows behind the initials while a picture
    // loads or after it fails.
    return UserLook::isPicture(m_picture->address()) ? kPictureBackground
                                                     : UserLook::getRoleColor(userRoles());
}

void UserChipAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme &scheme = Theme::scheme();
    const QPointF centre = QRectF(rect()).center();
    const qreal outer = kRadius + kRing;

    const qreal glow = hoverProgress();
    // The halo's alpha grows with the hover progress, at half of it on the inner edge.
    if (glow > 0) {
        QRadialGradient halo(centre, outer + kGlow);
        QColor inner = scheme.primary;
        inner.setAlphaF(0.5 * glow);
        QColor clear = scheme.primary;
        clear.setAlphaF(0);
        // The fade starts at the ring's edge, 22 / 30 of the halo's radius, and reaches full
        // transparency at 30 pixels.
        halo.setColorAt(outer / (outer + kGlow), inner);
        halo.setColorAt(1, clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, outer + kGlow, outer + kGlow);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.primary);
    painter.drawEllipse(centre, outer, outer);
    // The inner disc of radius 20, drawn over the primary disc of radius 22, leaves the 2-pixel
    // ring.
    painter.setBrush(background());
    painter.drawEllipse(centre, qreal(kRadius), qreal(kRadius));

    const QRectF inner(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);
    const QImage &photo = m_picture->image();
    if (!photo.isNull()) {
        QPainterPath circle;
        circle.addEllipse(inner);
        painter.setClipPath(circle);
        // The photo is scaled to cover the circle and centred, so the clip crops its longer side:
        // a 100×50 photo becomes 80×40 around the 40×40 circle.
        const QSizeF size = QSizeF(photo.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                                 size.height()),
                          photo);
    } else {
        const QString initials = shownInitials();
        QFont font = painter.font();
        // The "?" placeholder keeps the painter's default size; real initials use 14 pixels.
        if (initials != QLatin1String("?"))
            font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignCenter, initials);
    }
    if (hasFocus()) {
        // The focus ring lies outside the photo's clip circle, so clipping must be turned off
        // first.
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(scheme.primary, 1.5, Qt::DotLine));
        painter.drawEllipse(centre, outer + 3, outer + 3);
    }
}

UserChip::UserChip(QWidget *parent)
    : QWidget(parent), m_name(new QLabel(this)), m_email(new QLabel(this)), m_avatar(new UserChipAvatar(this))
{
    setObjectName(QStringLiteral("userChip"));
    // Plain text keeps a name or address that contains markup from being shown as rich text.
    for (QLabel *label : {m_name, m_email}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_name->setObjectName(QStringLiteral("userChipName"));
    m_email->setObjectName(QStringLiteral("userChipEmail"));
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    QFont emailFont = m_email->font();
    emailFont.setPixelSize(12);
    m_email->setFont(emailFont);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_name);
    column->addWidget(m_email);
    column->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(column);
    // 10 pixels to the avatar's ring; the glow's room is part of the avatar.
    row->addSpacing(10 - UserChipAvatar::kGlow);
    row->addWidget(m_avatar);
    row->addSpacing(10 - UserChipAvatar::kGlow);

    refresh();
    currentUserData().listen(this, [this] { refresh(); });
    lang().listen(this, [this] { refresh(); });
    // Theme changes run refresh too, since refresh sets the e-mail's colour.
    connect(&Theme::instance(), &Theme::changed, this, [this] { refresh(); });
}

QString UserChip::nameText() const
{
    return m_name->text();
}

QString UserChip::emailText() const
{
    return m_email->text();
}

void UserChip::refresh()
{
    const AppLocale locale;
    const QString name = entry(QStringLiteral("name"));
    // An empty entry shows a translated placeholder instead of the value.
    m_name->setText(name.isEmpty() ? locale.getLang(QStringLiteral("Kullanıcı Adı"), QStringLiteral("L286"))
                                   : Formating().capitalize(name));
    const QString email = entry(QStringLiteral("email"));
    m_email->setText(email.isEmpty() ? locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))
                                     : email);
    QPalette palette = m_email->palette();
    palette.setColor(QPalette::WindowText,
                     Theme::scheme().dark ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x61, 0x61, 0x61));
    m_email->setPalette(palette);
}

/*
 * Shows an employee's avatar as a clickable circle, a capitalised name label below it and a round
 * delete button over its upper right. setImage stores an address and loads it through the shared
 * image cache, showing a spinner while a request is pending. The painter chooses between the
 * clipped photo, the add-photo symbol or nothing, from m_photo, m_image and m_failed. An event
 * filter on the circle turns clicks and Space/Enter into tapped and keeps the delete button
 * aligned whenever the layout moves the circle. The delete button fades in each time a non-empty
 * address makes it visible.
 */
#include "employee_widgets/employee_photo_section.h"

#include "employee_widgets/employee_look.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/progress_spinner.h"
#include "shell/navigator/elided_label.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 170 pixels, the avatar's width and height.
constexpr int kDiameter = 2 * EmployeePhotoSection::kRadius;
// With a 170-pixel circle this box leaves 5 pixels on each side, so a square photo leaves a thin
// rim of the gender colour at its sides.
constexpr int kPhotoWidth = 160;
// The style sheet's border radius is half of this, which makes the button round.
constexpr int kDeleteSize = 40;

} // namespace

// The circle itself: the photo clipped to it, or the add-photo symbol.
class EmployeePhotoSection::Avatar : public QWidget
{
public:
    explicit Avatar(EmployeePhotoSection *section) : QWidget(section), m_section(section)
    {
        setFixedSize(kDiameter, kDiameter);
        setCursor(Qt::PointingHandCursor);
        // StrongFocus lets Tab reach the circle, so the event filter can turn Space or Enter into
        // tapped.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        // The gender colour is filled first, so it is the background while loading and the rim
        // around a photo.
        painter.setBrush(employeeAvatarColour(m_section->m_gender));
        painter.drawEllipse(rect());
        // The photo's clip circle sits 2 pixels inside the edge, keeping the coloured rim visible.
        const QRectF centre = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (!m_section->m_photo.isNull()) {
            // Scaled to cover a box 160 wide, clipped to the circle.
            const QRectF box((width() - kPhotoWidth) / 2.0, (height() - kPhotoWidth) / 2.0, kPhotoWidth,
                             kPhotoWidth);
            const QSizeF size =
                QSizeF(m_section->m_photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            QPainterPath circle;
            circle.addEllipse(centre);
            painter.setClipPath(circle);
            painter.drawImage(QRectF(box.center().x() - size.width() / 2,
                                     box.center().y() - size.height() / 2, size.width(), size.height()),
                              m_section->m_photo);
        } else if (!m_section->isLoading() || m_section->m_failed) {
            // Reached only with no photo and no load pending: 34 pixels when no address is set, 24
            // after a failed load. While loading only the spinner shows.
            const int iconSize = m_section->m_image.isEmpty() ? 34 : 24;
            painter.setFont(MaterialIcons::font(iconSize));
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(Glyph::AddAPhoto));
        }
        if (hasFocus()) {
            // Clipping is switched off so the focus ring is not cut by the photo's circular clip.
            painter.setClipping(false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    EmployeePhotoSection *m_section;
};

EmployeePhotoSection::EmployeePhotoSection(QWidget *parent)
    : QWidget(parent), m_avatar(new Avatar(this)), m_spinner(new ProgressSpinner(24, 2, Qt::white, m_avatar)),
      m_delete(new QToolButton(this)), m_name(new ElidedLabel(QString(), this))
{
    // Centres the 24-pixel spinner: (170 − 24) / 2 = 73 on both axes.
    m_spinner->move((kDiameter - 24) / 2, (kDiameter - 24) / 2);
    m_spinner->hide();
    // The section watches the circle for clicks, keys, moves and resizes.
    m_avatar->installEventFilter(this);
    m_avatar->setAccessibleName(QStringLiteral("photo"));

    m_delete->setIcon(MaterialIcons::icon(Glyph::Delete, Qt::white, 24));
    m_delete->setIconSize(QSize(24, 24));
    m_delete->setFixedSize(kDeleteSize, kDeleteSize);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setStyleSheet(QStringLiteral("QToolButton { background-color: #F44336; border: none;"
                                           " border-radius: %1px; }"
                                           " QToolButton:hover { background-color: #E53935; }")
                                .arg(kDeleteSize / 2));
    m_delete->hide();
    connect(m_delete, &QToolButton::clicked, this, &EmployeePhotoSection::deleteRequested);

    QFont nameFont = m_name->font();
    nameFont.setPixelSize(24);
    m_name->setFont(nameFont);
    m_name->setMinimumPixelSize(12);
    m_name->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
}

bool EmployeePhotoSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_avatar) {
        if (event->type() == QEvent::MouseButtonRelease) {
            Q_EMIT tapped();
            // Consumed, so the circle does not also handle the release.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT tapped();
                return true;
            }
        }
        // The delete button is a child of the section, not of the circle, so it is moved whenever
        // the layout moves or resizes the circle.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            showDelete();
    }
    return QWidget::eventFilter(watched, event);
}

void EmployeePhotoSection::setImage(const QString &address)
{
    // The same address again starts no reload, no spinner and no fade.
    if (m_image == address)
        return;
    m_image = address;
    // Old photo and failure are cleared first, so painting and isLoading reflect the new address
    // at once.
    m_photo = QImage();
    m_failed = false;
    loadPhoto();
    showDelete();
    m_avatar->update();
}

void EmployeePhotoSection::setGender(const QString &gender)
{
    m_gender = gender;
    m_avatar->update();
}

void EmployeePhotoSection::setName(const QString &name)
{
    m_name->setText(Formating().capitalize(name));
}

bool EmployeePhotoSection::isLoading() const
{
    return !m_image.isEmpty() && m_photo.isNull() && !m_failed;
}

void EmployeePhotoSection::loadPhoto()
{
    // Hidden first, so an empty address or a cache hit never leaves the spinner running.
    m_spinner->hide();
    if (m_image.isEmpty())
        return;
    NetworkImageCache &cache = NetworkImageCache::instance();
    const QUrl url(m_image.trimmed());
    // A cached image is used at once, with no request and no spinner.
    m_photo = cache.cached(url);
    if (!m_photo.isNull())
        return;
    m_spinner->show();
    // The address asked for is captured; a result arriving after setImage changed the address is
    // dropped.
    const QString asked = m_image;
    cache.load(url, this, [this, asked](const QImage &image, const QString &) {
        if (asked != m_image)
            return;
        m_photo = image;
        // A null image counts as a failure, which brings back the add-photo symbol.
        m_failed = image.isNull();
        m_spinner->hide();
        m_avatar->update();
    });
}

void EmployeePhotoSection::showDelete()
{
    const bool wanted = !m_image.isEmpty();
    // 20 below the avatar's top and 5 beyond its right edge.
    m_delete->move(m_avatar->x() + kDiameter + 5 - kDeleteSize, m_avatar->y() + 20);
    m_delete->raise();
    // When visibility already matches, the button is only repositioned, so moves and resizes never
    // replay the fade.
    if (wanted == !m_delete->isHidden())
        return;
    m_delete->setVisible(wanted);
    if (!wanted)
        return;
    // The effect starts fully transparent and is raised to 1 over 500 ms.
    auto *effect = new QGraphicsOpacityEffect(m_delete);
    effect->setOpacity(0);
    m_delete->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", m_delete);
    fade->setDuration(500);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Once opaque, the button drops the effect and paints without it.
    connect(fade, &QPropertyAnimation::finished, m_delete, [this] { m_delete->setGraphicsEffect(nullptr); });
    // The animation frees itself when it stops.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget *EmployeePhotoSection::avatar() const
{
    return m_avatar;
}

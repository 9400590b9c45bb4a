/*
 * Animates a card by hiding it and drawing its snapshot on its parent in an overlay that scales
 * and fades. start grabs the picture and builds the overlay. Each value of a 0-to-1 animation sets
 * a frame, with the eased value giving the scale and the linear time giving the opacity. On finish
 * the overlay is deleted, and the card is shown again unless the run was the reverse.
 */
#include "shell/mdi/window_popup_animaticon.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace {

constexpr qreal kOpenScale = 1.4;
constexpr qreal kCloseScale = 0.6;
constexpr qreal kFadeShare = 0.65;

// Draws a picture of the card scaled about its centre; lets every pointer event through.
class PopupOverlay : public QWidget
{
public:
    PopupOverlay(const QPixmap &picture, const QRect &cardGeometry, QWidget *parent)
        : QWidget(parent), m_picture(picture), m_cardSize(cardGeometry.size())
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The overlay is as large as the largest frame, 1.4 times the card and centred on it, so
        // no frame is clipped: a 400 × 300 card gets a 560 × 420 overlay.
        const QSize room = (QSizeF(m_cardSize) * kOpenScale).toSize();
        QRect area(QPoint(), room);
        area.moveCenter(cardGeometry.center());
        setGeometry(area);
        show();
        raise();
    }

    void setFrame(qreal scale, qreal opacity)
    {
        m_scale = scale;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(m_opacity);
        QRectF target(QPointF(), QSizeF(m_cardSize) * m_scale);
        target.moveCenter(QRectF(rect()).center());
        painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    }

private:
    QPixmap m_picture;
    QSize m_cardSize;
    qreal m_scale = 1;
    qreal m_opacity = 0;
};

} // namespace

WindowPopupAnimaticon::WindowPopupAnimaticon(QWidget *child, std::chrono::milliseconds duration)
    : QObject(child), m_child(child)
{
    m_animation.setDuration(int(duration.count()));
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The value carries the curve; the fade needs the plain share of the run.
        const qreal linear = qreal(m_animation.currentTime()) / m_animation.duration();
        const Frame frame = frameAt(linear, value.toReal());
        if (auto *overlay = static_cast<PopupOverlay *>(m_overlay.data()))
            overlay->setFrame(frame.scale, frame.opacity);
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        delete m_overlay;
        // After the reverse the card stays hidden.
        if (m_child && !m_reverse)
            m_child->show();
    });
}

WindowPopupAnimaticon::~WindowPopupAnimaticon()
{
    // The picture lives on the card's parent; a card removed while it plays would leave it there.
    delete m_overlay;
}

void WindowPopupAnimaticon::play()
{
    start(false);
}

void WindowPopupAnimaticon::reverseAnimation()
{
    start(true);
}

void WindowPopupAnimaticon::start(bool reverse)
{
    // Stopping the animation and deleting the old overlay lets a new run replace one that is still
    // playing without leaving its picture behind.
    m_animation.stop();
    delete m_overlay;
    m_reverse = reverse;
    QWidget *host = m_child ? m_child->parentWidget() : nullptr;
    // With no parent there is nothing to draw on, so the card takes its end visibility at once.
    if (!host) {
        if (m_child)
            m_child->setVisible(!reverse);
        return;
    }
    // Activating the layout first makes the snapshot show the card at its settled size.
    if (m_child->layout())
        m_child->layout()->activate();
    const QPixmap picture = m_child->grab();
    m_child->hide();
    auto *overlay = new PopupOverlay(picture, m_child->geometry(), host);
    const Frame first = frameAt(0, 0);
    overlay->setFrame(first.scale, first.opacity);
    m_overlay = overlay;
    m_animation.setEasingCurve(reverse ? QEasingCurve::InExpo : QEasingCurve::OutExpo);
    m_animation.start();
}

WindowPopupAnimaticon::Frame WindowPopupAnimaticon::frameAt(qreal progress, qreal eased) const
{
    if (m_reverse)
        return {1.0 + (kCloseScale - 1.0) * eased,
                1.0 - std::clamp((progress - (1.0 - kFadeShare)) / kFadeShare, 0.0, 1.0)};
    // Forward: the scale goes from 1.4 to 1 along the curve, while the opacity reaches 1 at 65% of
    // the run; at progress 0.325 it is 0.5.
    return {kOpenScale + (1.0 - kOpenScale) * eased, std::clamp(progress / kFadeShare, 0.0, 1.0)};
}

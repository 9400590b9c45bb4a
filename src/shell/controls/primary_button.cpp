/*
 * Draws a gold pill whose box moves between the full pill and a 50-pixel circle as the shrink
 * animation runs. setLoading disables the button and runs the animation from wherever it stands.
 * It also shows the delayed spinner in the centre. Painting and hit-testing both use the current
 * box, so only presses inside the drawn shape count.
 */
#include "shell/controls/primary_button.h"

#include "shell/controls/delayed_display.h"
#include "shell/controls/progress_spinner.h"
#include "utils/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLoadingSize = 50;
constexpr int kSpinnerSize = 24;
} // namespace

PrimaryButton::PrimaryButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_spinner(new DelayedDisplay(new ProgressSpinner(kSpinnerSize, 3, Qt::black),
                                                            std::chrono::milliseconds(300), this))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont buttonFont = font();
    buttonFont.setPixelSize(16);
    buttonFont.setWeight(QFont::Medium);
    setFont(buttonFont);

    m_spinner->hide();
    // The wrapper's childShown is passed on as this button's spinnerShown.
    connect(m_spinner, &DelayedDisplay::childShown, this, &PrimaryButton::spinnerShown);

    m_shrink.setDuration(300);
    m_shrink.setEasingCurve(QEasingCurve::InOutCubic);
    m_shrink.setStartValue(0.0);
    m_shrink.setEndValue(1.0);
    // Every animation step repaints, since the box size and the text opacity both follow the
    // current value.
    connect(&m_shrink, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}

void PrimaryButton::setBoxHeight(int height)
{
    m_boxHeight = height;
    updateGeometry();
    update();
}

void PrimaryButton::setLoading(bool loading)
{
    // Repeating the same state returns early, so a running animation is not restarted.
    if (m_loading == loading)
        return;
    m_loading = loading;
    setEnabled(!loading);
    m_spinner->setVisible(loading);
    m_shrink.stop();
    // Starting from the current progress reverses without a jump: loading that ends at 0.4 grows
    // back from 0.4 to 0.
    m_shrink.setStartValue(shrinkProgress());
    m_shrink.setEndValue(loading ? 1.0 : 0.0);
    m_shrink.start();
}

bool PrimaryButton::isSpinnerShown() const
{
    return m_spinner->isVisibleTo(this) && m_spinner->isChildShown();
}

int PrimaryButton::fullWidth() const
{
    // The pill is at most 90 % of the window: a 400-pixel window and a 380-pixel button give 360.
    return std::min(int(window()->width() * 0.9), width());
}

qreal PrimaryButton::shrinkProgress() const
{
    const QVariant value = m_shrink.currentValue();
    // An invalid animation value counts as 0, the full pill.
    return value.isValid() ? value.toReal() : 0.0;
}

QRectF PrimaryButton::boxRect() const
{
    const qreal t = shrinkProgress();
    // Linear interpolation: full width 360 at t 0.5 gives 360 + (50 − 360) × 0.5 = 205 pixels. The
    // box is then centred in the button.
    const qreal w = fullWidth() + (kLoadingSize - fullWidth()) * t;
    const qreal h = m_boxHeight + (kLoadingSize - m_boxHeight) * t;
    return QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h);
}

QSize PrimaryButton::sizeHint() const
{
    // The hint asks for 90 % of the window's width, whatever the button's own width is now.
    return {int(window()->width() * 0.9), m_boxHeight};
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // Half the shorter side rounds the ends fully; at t 1 the 50×50 box becomes a circle.
    const qreal radius = std::min(box.width(), box.height()) / 2.0;
    QColor fill = QColor::fromRgba(kGoldColor);
    if (isDown())
        fill = fill.darker(112);
    else if (underMouse() && isEnabled())
        fill = fill.lighter(106);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fill);
    const qreal t = shrinkProgress();
    // The label fades over the first half of the shrink: t 0.25 draws it at opacity 0.5, and from
    // 0.5 on it is not drawn.
    if (t < 0.5) {
        painter.setPen(Qt::black);
        painter.setOpacity(1.0 - t * 2.0);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void PrimaryButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The spinner is re-centred whenever the button's size changes.
    placeSpinner();
}

void PrimaryButton::placeSpinner()
{
    const QSize size(kLoadingSize, kLoadingSize);
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

bool PrimaryButton::hitButton(const QPoint &pos) const
{
    // Presses in the margins around the drawn box do not press the button.
    return boxRect().contains(pos);
}

/*
 * Fills the widget with the dark app colour and draws the logo at 120 × 120, centred by moving its
 * rect onto the widget's centre.
 */
#include "sign_in_stand_in.h"

#include "utils/app_colors.h"

#include <QPainter>

SignInStandIn::SignInStandIn(QWidget *parent)
    : QWidget(parent), m_logo(QStringLiteral(":/assets/images/logo.png"))
{}

void SignInStandIn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgba(kDarkColor));
    const QRect logo(QPoint(0, 0), QSize(120, 120));
    painter.drawPixmap(logo.translated(rect().center() - logo.center()), m_logo);
}

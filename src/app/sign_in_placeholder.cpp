/*
 * Paints the whole widget in the dark colour with the logo at 120 × 120 px in its centre, shifted
 * by the difference between the two rectangles' centres.
 */
#include "app/sign_in_placeholder.h"

#include "utils/app_colors.h"

#include <QPainter>

SignInPlaceholder::SignInPlaceholder(QWidget *parent)
    : QWidget(parent), m_logo(QStringLiteral(":/assets/images/logo.png"))
{}

void SignInPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgba(kDarkColor));
    const QRect logo(QPoint(0, 0), QSize(120, 120));
    painter.drawPixmap(logo.translated(rect().center() - logo.center()), m_logo);
}

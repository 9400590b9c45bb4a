/*
 * Animates a 270-degree arc. A 16 ms timer, running only while the widget is shown, moves the
 * start angle 6 degrees and repaints.
 */
#include "shell/controls/progress_spinner.h"

#include <QPainter>

ProgressSpinner::ProgressSpinner(int size, qreal strokeWidth, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_size(size), m_strokeWidth(strokeWidth), m_color(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // At 6 degrees every 16 ms, a full turn takes 60 ticks, about 0.96 s.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void ProgressSpinner::setColor(const QColor &colour)
{
    m_color = colour;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // An inset of half the stroke keeps the pen inside the widget: size 24 and stroke 3 give an
    // arc from 1.5 to 22.5.
    const qreal inset = m_strokeWidth / 2.0;
    const QRectF arc = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Arc angles are in sixteenths of a degree; the negated start makes the arc turn clockwise as
    // m_angle grows.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden spinners stop repainting.
    m_timer.stop();
}

/*
 * Simulates and paints star-shaped confetti over the widget. play starts the clock, emits one
 * burst from m_origin and starts a 16 ms frame timer. Each step may add another burst, moves every
 * particle under drag and gravity, drops those more than 40 pixels below the bottom, and repaints.
 * Emission ends after kPlayMs, and the timer stops once no particles remain.
 */
#include "app/login/confetti_widget.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr int kParticlesPerEmission = 10;
// Chance per frame of a new burst; at one frame every 16 ms this averages about 1.25 bursts a
// second.
constexpr double kEmissionFrequency = 0.02;
constexpr double kMinBlastForce = 5;
constexpr double kMaxBlastForce = 20;
constexpr double kGravity = 0.2;
// Fraction of a particle's velocity lost each frame.
constexpr double kDrag = 0.05;

const QList<QColor> &particleColours()
{
    // Two entries repeat, so those colours come up twice as often as the others.
    static const QList<QColor> colours{Qt::green,
                                       Qt::blue,
                                       QColor(0xe9, 0x1e, 0x63),
                                       QColor(0xff, 0x98, 0x00),
                                       QColor(0x9c, 0x27, 0xb0),
                                       QColor(0x79, 0x55, 0x48),
                                       Qt::red,
                                       Qt::yellow,
                                       QColor(0x9c, 0x27, 0xb0),
                                       Qt::blue};
    return colours;
}

double between(double low, double high)
{
    // Uniform in [low, high), since generateDouble returns values in [0, 1).
    return low + QRandomGenerator::global()->generateDouble() * (high - low);
}

} // namespace

QPainterPath drawStar(const QSizeF &size)
{
    // The path starts on the outer radius at angle 0, which is (w, w/2), then alternates five
    // outer points with inner points offset by 36 degrees.
    const double h = size.width() / 2;
    const double outer = h;
    const double inner = h / 2.5;
    const double step = 2 * M_PI / 5;
    const double halfStep = M_PI / 5;
    QPainterPath path;
    path.moveTo(size.width(), h);
    // The small epsilon keeps rounding in the summed angle from adding a sixth point.
    for (double a = 0; a < 2 * M_PI - 1e-9; a += step) {
        path.lineTo(h + outer * std::cos(a), h + outer * std::sin(a));
        path.lineTo(h + inner * std::cos(a + halfStep), h + inner * std::sin(a + halfStep));
    }
    path.closeSubpath();
    return path;
}

ConfettiWidget::ConfettiWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, &ConfettiWidget::step);
}

void ConfettiWidget::play()
{
    m_clock.start();
    emitParticles();
    m_frame.start();
}

void ConfettiWidget::emitParticles()
{
    const QList<QColor> &colours = particleColours();
    for (int i = 0; i < kParticlesPerEmission; ++i) {
        const double direction = between(0, 2 * M_PI);
        const double force = between(kMinBlastForce, kMaxBlastForce);
        // Widths run from 20 to 30 with the height half of that, though drawStar uses only the
        // width.
        const double width = between(20, 30);
        m_particles.append(
            {m_origin, QPointF(std::cos(direction), std::sin(direction)) * force, QSizeF(width, width / 2),
             colours[QRandomGenerator::global()->bounded(colours.size())], between(0, 360), between(-8, 8)});
    }
}

void ConfettiWidget::step()
{
    const bool emitting = m_clock.elapsed() < kPlayMs;
    if (emitting && QRandomGenerator::global()->generateDouble() < kEmissionFrequency)
        emitParticles();
    for (Particle &particle : m_particles) {
        // For example, a velocity of (10, 0) becomes (9.5, 0.2) after one frame.
        particle.velocity = particle.velocity * (1 - kDrag) + QPointF(0, kGravity);
        particle.position += particle.velocity;
        particle.angle += particle.spin;
    }
    // Only falling past the bottom removes a particle; those that leave by the sides or the top
    // stay until gravity brings them down.
    m_particles.removeIf([this](const Particle &particle) { return particle.position.y() > height() + 40; });
    if (!emitting && m_particles.isEmpty())
        m_frame.stop();
    update();
}

void ConfettiWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Particle &particle : m_particles) {
        painter.save();
        painter.translate(particle.position);
        painter.rotate(particle.angle);
        // The shift by half the width on both axes matches drawStar's centre at (w/2, w/2), so
        // each star spins about its own centre.
        painter.translate(-particle.size.width() / 2, -particle.size.width() / 2);
        painter.setBrush(particle.colour);
        painter.drawPath(drawStar(particle.size));
        painter.restore();
    }
}

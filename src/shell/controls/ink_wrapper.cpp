/*
 * Lays a tap layer over one child widget: the wrapper holds the child in a margin-free layout and
 * keeps a private Layer stacked above it at the wrapper's full size. A press starts a growing,
 * fading circle, timed by a clock and redrawn by a frame timer; a release inside the layer runs
 * the callback.
 */
#include "shell/controls/ink_wrapper.h"

#include "shell/style/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

class InkWrapper::Layer : public QWidget
{
public:
    Layer(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        // With no callback the layer ignores the mouse, so clicks reach the child underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents, !m_onTap);
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_frames.setInterval(16);
        connect(&m_frames, &QTimer::timeout, this, [this] {
            // Past the splash time the timer stops before this last update, so that paint finds it
            // inactive and draws nothing, clearing the ink.
            if (m_clock.elapsed() > kSplashMs)
                m_frames.stop();
            update();
        });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_origin = event->position();
        m_clock.start();
        m_frames.start();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_frames.isActive())
            return;
        const qreal t = qMin<qreal>(1.0, m_clock.elapsed() / qreal(kSplashMs));
        QColor ink = Theme::scheme().onSurface;
        ink.setAlphaF(0.12 * (1.0 - t));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The diagonal as radius covers every corner by the end from any press point; e.g. on 100
        // × 100, 150 ms in, t = 0.5 gives radius about 70.7 and alpha 0.06.
        const qreal reach = std::hypot(width(), height());
        painter.drawEllipse(m_origin, reach * t, reach * t);
    }

private:
    static constexpr int kSplashMs = 300;
    std::function<void()> m_onTap;
    QPointF m_origin;
    QElapsedTimer m_clock;
    QTimer m_frames;
};

InkWrapper::InkWrapper(QWidget *child, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_child(child), m_layer(new Layer(std::move(onTap), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_layer->raise();
    installEventFilter(this);
}

bool InkWrapper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Resize) {
        // Re-raised on each resize so the layer stays above the child and covers it whole.
        m_layer->setGeometry(rect());
        m_layer->raise();
    }
    return QWidget::eventFilter(watched, event);
}

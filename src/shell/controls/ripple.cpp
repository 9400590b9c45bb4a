/*
 * Runs per-row ring animations. update stores a row's highlight and (re)arms one single-shot timer
 * per id. When it fires, start begins the row's elapsed timer and joins the shared RippleClock.
 * Each 16 ms tick of that clock makes every joined ripple emit repaintRow for its running rows and
 * drop finished ones. A ripple leaves the clock once none of its rows runs, or when it is
 * destroyed while ticking. paint turns the progress into rings through CirclePainter.
 */
#include "shell/controls/ripple.h"

#include "shell/controls/circle_painter.h"
#include "shell/style/theme.h"

#include <QPainter>

// The one frame clock of every ripple: it ticks while any ripple runs rings.
class RippleClock : public QObject
{
public:
    static RippleClock &instance()
    {
        // Created once and never deleted, so it still exists when a ripple leaves it from its
        // destructor.
        static RippleClock *clock = new RippleClock;
        return *clock;
    }

    void join(Ripple *ripple)
    {
        // A ripple that joins twice is listed once.
        if (!m_ripples.contains(ripple))
            m_ripples.append(ripple);
        if (!m_frames.isActive())
            m_frames.start();
    }

    void leave(Ripple *ripple)
    {
        m_ripples.removeOne(ripple);
        if (m_ripples.isEmpty())
            m_frames.stop();
    }

private:
    RippleClock()
    {
        m_frames.setInterval(16);
        connect(&m_frames, &QTimer::timeout, this, [this] {
            // A ripple may leave while the others tick.
            const QList<Ripple *> ripples = m_ripples;
            for (Ripple *ripple : ripples) {
                if (m_ripples.contains(ripple))
                    ripple->tick();
            }
        });
    }

    QTimer m_frames;
    QList<Ripple *> m_ripples;
};

Ripple::Ripple(QObject *parent) : QObject(parent) {}

Ripple::~Ripple()
{
    // Leaving on destruction keeps the clock from ticking a deleted ripple.
    if (m_ticking)
        RippleClock::instance().leave(this);
}

void Ripple::update(const QString &id, bool highlight)
{
    // operator[] creates the row on its first update.
    Row &row = m_rows[id];
    row.highlight = highlight;
    if (!highlight)
        return;
    if (!row.pending) {
        row.pending = new QTimer(this);
        row.pending->setSingleShot(true);
        connect(row.pending, &QTimer::timeout, this, [this, id] { start(id); });
    }
    // start() restarts a running timer, so updates at 0 and 200 ms begin the rings at 500 ms.
    row.pending->start(kDelayMs);
}

void Ripple::forget(const QString &id)
{
    const auto it = m_rows.find(id);
    if (it == m_rows.end())
        return;
    // Deleting the timer cancels the pending start before the row is erased.
    delete it->pending;
    m_rows.erase(it);
}

bool Ripple::isPending(const QString &id) const
{
    const auto it = m_rows.constFind(id);
    return it != m_rows.cend() && it->pending && it->pending->isActive();
}

std::optional<qreal> Ripple::progress(const QString &id) const
{
    const auto it = m_rows.constFind(id);
    if (it == m_rows.cend() || !it->running)
        return std::nullopt;
    // Clamped: 175 ms elapsed gives 0.5; past 350 ms the value stays 1 until the next tick clears
    // the run.
    return qMin<qreal>(1.0, it->running->elapsed() / qreal(kDurationMs));
}

void Ripple::start(const QString &id)
{
    Row &row = m_rows[id];
    // emplace replaces a run in progress, so the rings start again from 0.
    row.running.emplace();
    row.running->start();
    if (!m_ticking) {
        m_ticking = true;
        RippleClock::instance().join(this);
    }
    emit started(id);
    emit repaintRow(id);
}

void Ripple::tick()
{
    bool anyRunning = false;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (!it->running)
            continue;
        if (it->running->elapsed() >= kDurationMs)
            it->running.reset();
        else
            anyRunning = true;
        // A row that just finished still gets a repaint, so its last frame is cleared.
        emit repaintRow(it.key());
    }
    if (!anyRunning) {
        m_ticking = false;
        // The clock stops its timer once no ripple is left.
        RippleClock::instance().leave(this);
    }
}

void Ripple::paint(QPainter &painter, const QRectF &row, const QString &id) const
{
    const auto it = m_rows.constFind(id);
    const std::optional<qreal> t = progress(id);
    if (it == m_rows.cend() || !t)
        return;
    const ColorScheme &scheme = Theme::scheme();
    const QColor colour = scheme.secondaryContainer.isValid() ? scheme.secondaryContainer : scheme.secondary;
    // A row that is not highlighted is drawn with radius 0.
    CirclePainter::paint(painter, row, colour, it->highlight ? kMaxRadius : 0, *t);
}

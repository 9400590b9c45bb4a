#include "clock.h"

#include <atomic>

namespace {
// A stopped clock reads `fixedMs`; a running one reads the system time plus `offsetMs`.
std::atomic<bool> stopped{false};
std::atomic<qint64> fixedMs{0};
std::atomic<qint64> offsetMs{0};
} // namespace

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

qint64 Clock::nowMs()
{
    return stopped ? fixedMs.load() : QDateTime::currentMSecsSinceEpoch() + offsetMs;
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setNow(const QDateTime &instant)
{
    fixedMs = instant.toMSecsSinceEpoch();
    stopped = true;
}

void Clock::advance(std::chrono::milliseconds step)
{
    if (stopped)
        fixedMs += step.count();
    else
        offsetMs += step.count();
}

void Clock::reset()
{
    stopped = false;
    offsetMs = 0;
}

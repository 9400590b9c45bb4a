/*
 * Keeps a count per lane that halves each half-life: add decays the count to now and adds one, and
 * the map drops faded lanes once it grows to a threshold.
 */
#include "accounts/lane_recency.h"

#include <algorithm>
#include <cmath>

namespace {

// A count below this has faded: its lane is as good as new.
constexpr double Faded = 1.0 / 64;

} // namespace

void LaneRecency::add(const QString &lane, qint64 nowMs)
{
    Entry &entry = m_entries[lane];
    entry.count = decayed(entry, nowMs) + 1;
    entry.atMs = std::max(entry.atMs, nowMs);
    if (m_entries.size() >= m_sweepAt)
        forgetFaded(nowMs);
}

double LaneRecency::value(const QString &lane, qint64 nowMs) const
{
    const auto it = m_entries.constFind(lane);
    return it == m_entries.constEnd() ? 0 : decayed(*it, nowMs);
}

double LaneRecency::decayed(const Entry &entry, qint64 nowMs) const
{
    const double elapsed = double(std::max<qint64>(0, nowMs - entry.atMs));
    // A count of 4 read two half-lives later gives 1; a clock that went back counts as no time
    // elapsed.
    return entry.count * std::exp2(-elapsed / m_halfLifeMs);
}

void LaneRecency::forgetFaded(qint64 nowMs)
{
    m_entries.removeIf([&](const auto &it) { return decayed(it.value(), nowMs) < Faded; });
    m_sweepAt = std::max<qsizetype>(1024, m_entries.size() * 2);
}

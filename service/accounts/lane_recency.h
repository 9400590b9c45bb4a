#pragma once

#include <chrono>
#include <QHash>
#include <QString>

// How much each lane has asked lately: a count that halves every halfLife, so that a lane asking
// again and again stands high and one asking seldom near nothing. Counts that have faded are
// forgotten, so it holds only the lanes of the last few half-lives. Times are on the program's clock
// (a clock set back counts as no time gone).
class LaneRecency
{
public:
    explicit LaneRecency(std::chrono::milliseconds halfLife) : m_halfLifeMs(double(halfLife.count())) {}

    void add(const QString &lane, qint64 nowMs);
    double value(const QString &lane, qint64 nowMs) const;

private:
    struct Entry
    {
        double count = 0;
        qint64 atMs = 0;
    };
    double decayed(const Entry &entry, qint64 nowMs) const;
    void forgetFaded(qint64 nowMs);

    double m_halfLifeMs;
    QHash<QString, Entry> m_entries;
    qsizetype m_sweepAt = 1024;
};

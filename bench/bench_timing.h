#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// The median and the fastest of several timed runs of one slice of work, in milliseconds.
struct Figures
{
    double median;
    double fastest;
};

template<typename Work> Figures measure(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// The median time of work in milliseconds, run at least runs times and for at least minMs.
template<typename Work> double medianOver(int runs, qint64 minMs, Work work)
{
    std::vector<double> times;
    QElapsedTimer running;
    running.start();
    while (int(times.size()) < runs || running.elapsed() < minMs) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

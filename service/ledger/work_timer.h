#pragma once

#include <algorithm>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

// Times a piece of work on the thread that runs it: the time since it was made in all, and the time the
// work took of its own, that is without the time the thread spent ready to run but waiting for a
// processor (which a loaded machine adds to any work). Time waiting for the store or the disk counts
// as the work's own. Where the system does not say how long a thread waited (Linux's
// /proc/thread-self/schedstat), the work's own time is the time in all.
class WorkTimer
{
public:
    WorkTimer() : m_waitedAtStart(waitedNs()) { m_all.start(); }

    qint64 elapsed() const { return m_all.elapsed(); }

    qint64 ownElapsed() const
    {
        const qint64 now = m_waitedAtStart < 0 ? -1 : waitedNs();
        const qint64 waited = now < 0 ? 0 : (now - m_waitedAtStart) / 1000000;
        return std::max<qint64>(0, m_all.elapsed() - waited);
    }

private:
    // How long this thread has waited for a processor, in ns; -1 when not known.
    static qint64 waitedNs()
    {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // "<ns on a processor> <ns waiting for one> <time slices>"
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        bool ok = false;
        const qint64 waited = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : 0;
        return ok ? waited : -1;
    }

    const qint64 m_waitedAtStart;
    QElapsedTimer m_all;
};

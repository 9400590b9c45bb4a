/*
 * Reads this process's memory figures and turns its event loop until a condition holds.
 */
#include "process_turns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

double residentMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

bool turnUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // done is tested before the timeout is, so it is tried at least once even with timeoutMs
        // 0.
        if (waited.elapsed() > timeoutMs)
            return false;
    }
    return true;
}

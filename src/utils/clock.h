#pragma once

#include <QDate>
#include <QDateTime>

#include <chrono>

// The program's one clock. Everything that needs the current time or date asks it, never the system,
// so that tests can put the program on a chosen day.
class Clock
{
public:
    // The current instant in local time.
    static QDateTime now();
    // The current instant in milliseconds since the epoch.
    static qint64 nowMs();
    static QDate today();

    // Stops the clock at `instant`; it stays there until advanced or released.
    static void setNow(const QDateTime &instant);
    // Moves the clock forward (backward for a negative step), stopped or running.
    static void advance(std::chrono::milliseconds step);
    // Returns to the system time.
    static void reset();
};

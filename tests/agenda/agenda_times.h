#pragma once

#include <QDateTime>

// The agenda tests' days, local times in March 2024.
inline QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

inline qint64 ms(int day, int hour, int minute = 0)
{
    return at(day, hour, minute).toMSecsSinceEpoch();
}

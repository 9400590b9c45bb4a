#pragma once

#include "agenda/scheduler/appointment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

// Dates and wall-clock times of the scheduler's views.
namespace SchedulerTime {

// The Monday of the week holding `date`.
QDate weekStart(const QDate &date);
// The local date-time of `date` at `time`. A time that a daylight-saving change skips maps to the
// first valid time after it (02:30 on a spring-forward night in Berlin gives 03:00).
QDateTime wallClock(const QDate &date, const QTime &time);
// The days shown by `view` around `date`: the day, its week (Monday to Sunday or Friday), the
// timeline's week, or the month's six weeks from the Monday on or before its first day.
QList<QDate> visibleDates(SchedulerViewType view, const QDate &date);
// The date shown after `steps` presses of the next arrow (negative: the previous arrow).
QDate step(SchedulerViewType view, const QDate &date, int steps);
// `time` rounded down to a multiple of `minutes`.
QTime floorTo(const QTime &time, int minutes);
// The dates an appointment covers: from its start's date to the date of the last instant before
// its end (an appointment ending at midnight does not cover the next day).
QDate firstDate(const Appointment &appointment);
QDate lastDate(const Appointment &appointment);

} // namespace SchedulerTime

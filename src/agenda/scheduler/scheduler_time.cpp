/*
 * Computes the dates and wall-clock times the scheduler needs: week starts, the dates each view
 * shows, the date reached by paging, minute rounding and the first and last dates an appointment
 * covers. The functions are free and keep no state. visibleDates and step build on weekStart and
 * on the first of the month, so the dates a view shows and its paging agree.
 */
#include "agenda/scheduler/scheduler_time.h"

namespace SchedulerTime {

QDate weekStart(const QDate &date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Thursday (4) moves back 3 days, and a
    // Monday stays put.
    return date.addDays(1 - date.dayOfWeek());
}

QDateTime wallClock(const QDate &date, const QTime &time)
{
    QDateTime result(date, time);
    // Comparing the time catches a date-time that Qt moved out of a skipped hour, as well as an
    // invalid one.
    if (result.isValid() && result.time() == time)
        return result;
    // Inside a gap: walk forward to the first minute the clock shows (gaps last at most hours).
    QTime probe = QTime(time.hour(), time.minute());
    // Probes minute by minute for up to a whole day, starting from the time with its seconds
    // dropped.
    for (int i = 0; i < 24 * 60; ++i) {
        probe = probe.addSecs(60);
        // A gap that runs to midnight ends at 00:00 of the next day.
        if (probe == QTime(0, 0))
            return QDateTime(date.addDays(1), probe);
        const QDateTime candidate(date, probe);
        if (candidate.isValid() && candidate.time() == probe)
            return candidate;
    }
    // If no minute of the day is valid, the unchecked date-time is returned.
    return result;
}

QList<QDate> visibleDates(SchedulerViewType view, const QDate &date)
{
    QList<QDate> dates;
    QDate first;
    int count = 0;
    switch (view) {
    case SchedulerViewType::day:
        first = date;
        count = 1;
        break;
    case SchedulerViewType::week:
    case SchedulerViewType::timelineWeek:
        first = weekStart(date);
        count = 7;
        break;
    case SchedulerViewType::workWeek:
        first = weekStart(date);
        count = 5;
        break;
    case SchedulerViewType::month:
        // Six weeks of seven days. A month whose first day is a Sunday starts the grid with the
        // six days before it.
        first = weekStart(QDate(date.year(), date.month(), 1));
        count = 42;
        break;
    }
    dates.reserve(count);
    for (int i = 0; i < count; ++i)
        dates.append(first.addDays(i));
    return dates;
}

QDate step(SchedulerViewType view, const QDate &date, int steps)
{
    switch (view) {
    case SchedulerViewType::day:
        return date.addDays(steps);
    case SchedulerViewType::month:
        // Anchoring on the first of the month makes the step independent of the day. From the
        // 31st, one step lands on the 1st of the next month.
        return QDate(date.year(), date.month(), 1).addMonths(steps);
    default:
        // Week, work week and timeline all page by seven days.
        return date.addDays(7 * steps);
    }
}

QTime floorTo(const QTime &time, int minutes)
{
    const int total = time.hour() * 60 + time.minute();
    // minutes must be non-zero. Seconds are dropped. For 10:47 with 15, total is 647 and 647 % 15
    // is 2, which gives 645 minutes, or 10:45.
    const int floored = total - total % minutes;
    return QTime(floored / 60, floored % 60);
}

QDate firstDate(const Appointment &appointment)
{
    return appointment.start.date();
}

QDate lastDate(const Appointment &appointment)
{
    if (appointment.allDay)
        return std::max(appointment.start.date(), appointment.end.date());
    // A zero-length or reversed appointment covers only its start date.
    if (appointment.end <= appointment.start)
        return appointment.start.date();
    return appointment.end.addMSecs(-1).date();
}

} // namespace SchedulerTime

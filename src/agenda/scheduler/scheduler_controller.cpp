/*
 * Holds the calendar's current view type and display date, and maps each view type to and from its
 * name string. Both setters emit `changed` only when the value really changes.
 */
#include "agenda/scheduler/scheduler_controller.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<SchedulerViewType, const char *>, 5> kNames{{
    {SchedulerViewType::day, "CalendarView.day"},
    {SchedulerViewType::week, "CalendarView.week"},
    {SchedulerViewType::workWeek, "CalendarView.workWeek"},
    {SchedulerViewType::month, "CalendarView.month"},
    {SchedulerViewType::timelineWeek, "CalendarView.timelineWeek"},
}};

} // namespace

// Setting the same view again emits nothing, so listeners do not redraw without cause.
void SchedulerController::setView(SchedulerViewType view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT changed();
}

void SchedulerController::setDisplayDate(const QDate &date)
{
    if (m_date == date)
        return;
    m_date = date;
    Q_EMIT changed();
}

// A type missing from the table gives an empty string.
QString SchedulerController::viewName(SchedulerViewType view)
{
    for (const auto &[type, name] : kNames)
        if (type == view)
            return QString::fromLatin1(name);
    return {};
}

// The match is exact and case-sensitive. An unknown name gives nullopt.
std::optional<SchedulerViewType> SchedulerController::viewFromName(const QString &name)
{
    for (const auto &[type, text] : kNames)
        if (name == QLatin1String(text))
            return type;
    return std::nullopt;
}

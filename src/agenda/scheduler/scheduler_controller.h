#pragma once

#include "agenda/scheduler/appointment.h"

#include <QDate>
#include <QObject>

#include <optional>

// The scheduler's shown view and date, read and set by its owner.
class SchedulerController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    SchedulerViewType view() const { return m_view; }
    QDate displayDate() const { return m_date; }
    void setView(SchedulerViewType view);
    void setDisplayDate(const QDate &date);

    // "CalendarView.day" … "CalendarView.month"; the timeline as "CalendarView.timelineWeek".
    static QString viewName(SchedulerViewType view);
    // The view of a stored name; nothing for any other text.
    static std::optional<SchedulerViewType> viewFromName(const QString &name);

Q_SIGNALS:
    // The view or the shown dates changed.
    void changed();

private:
    SchedulerViewType m_view = SchedulerViewType::day;
    QDate m_date;
};

#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One appointment as the scheduler shows it. Times are local wall-clock times.
struct Appointment
{
    QString id{};
    QString subject{};
    QString notes{};
    QDateTime start{};
    QDateTime end{};
    bool allDay = false;
    QColor color{};
    // The rows (resources) of a timeline the appointment belongs to.
    QStringList resourceIds{};
};

// One row of a timeline: an employee, for example.
struct SchedulerResource
{
    QString id{};
    QString displayName{};
    QColor color{};
    QUrl image{};
};

// What the scheduler shows. Callers build a new one whenever their records change; the lists are
// shared, so handing one over copies nothing.
struct SchedulerDataSource
{
    QList<Appointment> appointments;
    QList<SchedulerResource> resources;
};

// The views of the scheduler. Weeks run from Monday.
enum class SchedulerViewType { day, week, workWeek, month, timelineWeek };

#pragma once

#include "agenda/scheduler/appointment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the parts of a scheduler view and its appointments lie, and what lies under a point. No
// widgets here: the view paints and hit-tests with it, and tests check it on its own.
//
// Day and week views: a row of day names, the all-day area, then 24 hourly rows of `kHourHeight`
// on one wall-clock ruler that every day column shares (on a daylight-saving day 01:00–04:00
// still spans three rows), scrolled vertically. Month: a row of day names over six weeks of cells.
// Timeline: a row of day names over one row per resource, the resources' column on the left.
class SchedulerLayout
{
public:
    static constexpr qreal kHourHeight = 40;
    static constexpr qreal kRulerWidth = 56;
    static constexpr qreal kDayNamesHeight = 44;
    static constexpr qreal kAllDayBarHeight = 22;
    static constexpr qreal kMonthDayNamesHeight = 28;
    static constexpr qreal kMonthDateHeight = 22;
    static constexpr qreal kMonthBarHeight = 18;
    static constexpr qreal kMonthBarGap = 2;
    static constexpr int kMaxMonthBars = 3;
    static constexpr qreal kResourceWidth = 110;
    static constexpr qreal kTimelineBarHeight = 70;
    static constexpr int kSnapMinutes = 15;
    static constexpr qreal kResizeEdge = 6;

    // One appointment (or one day's piece of it) placed on the view, in view coordinates.
    struct Placed
    {
        int index = -1; // into the appointment list
        QRectF rect;
        bool inAllDayArea = false;
        int row = -1; // timeline row
    };
    // The "more" mark of a month cell whose appointments do not all fit.
    struct More
    {
        QDate date;
        QRectF rect;
        int hidden = 0;
    };

    enum class Area { none, viewHeader, allDay, timeSlot, monthCell, more, resourceHeader, timelineCell };
    struct Hit
    {
        Area area = Area::none;
        QDate date;
        // The start of the slot under the point: the hour in day and week views, midnight in the
        // all-day area, the month and the timeline.
        QDateTime slotStart;
        int appointment = -1;
        bool onResizeEdge = false;
        int row = -1;
    };

    void setView(SchedulerViewType view, const QDate &date);
    void setSize(const QSizeF &size);
    // Vertical scroll of the time grid (day and week views), clamped to the grid.
    void setScroll(qreal scroll);
    void setData(const SchedulerDataSource &data);

    SchedulerViewType view() const { return m_view; }
    const SchedulerDataSource &data() const { return m_data; }
    const QList<QDate> &dates() const { return m_dates; }
    QSizeF size() const { return m_size; }
    qreal scroll() const { return m_scroll; }
    qreal maxScroll() const;
    bool isTimeGrid() const;

    const QList<Placed> &placed() const { return m_placed; }
    const QList<More> &moreMarks() const { return m_more; }

    QRectF dayNamesRect() const;
    QRectF allDayRect() const;
    // The visible part of the time grid (day and week) or of the cells (month, timeline).
    QRectF bodyRect() const;
    // The whole day column `column` of the time grid, or month cell `column`, or timeline day.
    QRectF columnRect(int column) const;
    QRectF monthCellRect(int index) const;
    QRectF rowRect(int row) const; // timeline
    // The view y of a wall-clock time of day in the time grid.
    qreal yForTime(const QTime &time) const;

    Hit hitAt(const QPointF &point) const;
    // Where an appointment dropped with the pointer at `point` starts, when the pointer held it
    // `grab` below its top: snapped to 15 minutes in the time grid, the same time of day on
    // another day in the all-day area, the month and the timeline. Invalid outside the days.
    QDateTime dropStart(const QPointF &point, qreal grab, const Appointment &appointment,
                        const QDate &pressedDate) const;
    // The end of an appointment resized with the pointer at `point`: snapped to 15 minutes, at
    // least 15 minutes after its start. In the timeline by whole days, keeping the end's time of
    // day, still after the start.
    QDateTime resizeEnd(const QPointF &point, const Appointment &appointment) const;
    // The rows of a timeline appointment dropped from row `source` into row `target`: the target
    // alone when it had none; else, unless the target is among them, the source row's id goes and
    // the target's is appended.
    static QStringList droppedResourceIds(QStringList ids, const QString &source, const QString &target);

    // Lanes for overlapping spans [start, end): each span's lane, and in `laneCounts` the number of
    // lanes of the group of spans it overlaps with (directly or through others).
    static QList<int> assignLanes(const QList<QPair<qint64, qint64>> &spans, QList<int> *laneCounts);

private:
    void relayout();
    void layoutTimeGrid();
    void layoutMonth();
    void layoutTimeline();
    int columnAt(qreal x) const;
    int timeGridMinutesAt(qreal y) const;
    qreal gridTop() const;

    SchedulerViewType m_view = SchedulerViewType::day;
    QList<QDate> m_dates;
    QSizeF m_size;
    qreal m_scroll = 0;
    int m_allDayLanes = 1;
    QList<int> m_rowLanes; // timeline lanes per resource row
    SchedulerDataSource m_data;
    QList<Placed> m_placed;
    QList<More> m_more;
};

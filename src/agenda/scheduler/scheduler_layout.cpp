/*
 * Turns a view, its visible dates, a size, a scroll offset and the appointment data into
 * rectangles, and maps points back to dates, slots and appointments. Each setter stores its value
 * and calls relayout. relayout clears the placed bars and the month "more" marks, then runs the
 * time-grid, month or timeline layout. Those layouts fill m_placed with indices into the
 * appointment list, and they use assignLanes to stack overlapping spans side by side or one above
 * another. hitAt reads the geometry and m_placed to classify a point, and dropStart and resizeEnd
 * build on hitAt to turn a pointer position into a new start or end time.
 */
#include "agenda/scheduler/scheduler_layout.h"

#include "agenda/scheduler/scheduler_time.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// 24 rows of 40 pixels give a grid 960 pixels tall.
constexpr qreal kGridHeight = 24 * SchedulerLayout::kHourHeight;
// Each timeline lane is a 70-pixel bar plus a 4-pixel gap, so 74 pixels.
constexpr qreal kTimelineLaneHeight = SchedulerLayout::kTimelineBarHeight + 4;
constexpr qint64 kMinuteMs = 60 * 1000;
// A timeline row is at least as high as its header: an avatar over a name.
constexpr qreal kTimelineMinRowHeight = 90;

qreal timelineRowHeight(int lanes)
{
    // One lane needs 78 pixels, so it gets the 90-pixel minimum; two lanes need 152 pixels and get
    // that.
    return std::max(kTimelineMinRowHeight, lanes * kTimelineLaneHeight + 4);
}

// The dates an appointment covers, when it is valid and meets the days first to last.
std::optional<std::pair<QDate, QDate>> coveredDates(const Appointment &a, const QDate &first,
                                                    const QDate &last)
{
    // The dates are returned whole, not cut to first and last; callers clip them to the visible
    // days themselves.
    const QDate from = SchedulerTime::firstDate(a);
    const QDate to = SchedulerTime::lastDate(a);
    if (to < first || from > last || !a.start.isValid() || !a.end.isValid())
        return std::nullopt;
    return std::pair{from, to};
}

int minutesOf(const QTime &time)
{
    // Seconds are dropped, so 09:30:59 counts as 570 minutes.
    return time.hour() * 60 + time.minute();
}

} // namespace

void SchedulerLayout::setView(SchedulerViewType view, const QDate &date)
{
    m_view = view;
    // The visible dates come from SchedulerTime for the view; every layout and hit test indexes
    // into them.
    m_dates = SchedulerTime::visibleDates(view, date);
    relayout();
}

void SchedulerLayout::setSize(const QSizeF &size)
{
    m_size = size;
    relayout();
}

void SchedulerLayout::setScroll(qreal scroll)
{
    // This first clamp uses the lane counts of the last layout; relayout clamps again once the
    // lanes are counted anew.
    m_scroll = std::clamp(scroll, 0.0, maxScroll());
    relayout();
}

void SchedulerLayout::setData(const SchedulerDataSource &data)
{
    m_data = data;
    relayout();
}

bool SchedulerLayout::isTimeGrid() const
{
    return m_view == SchedulerViewType::day || m_view == SchedulerViewType::week ||
           m_view == SchedulerViewType::workWeek;
}

qreal SchedulerLayout::maxScroll() const
{
    // The scroll range is the grid height less the room below the all-day area. With a height of
    // 600 and one all-day lane, gridTop is 72, so 528 pixels show and the maximum scroll is 960 −
    // 528 = 432.
    if (isTimeGrid())
        return std::max(0.0, kGridHeight - (m_size.height() - gridTop()));
    // Timeline rows scroll below the day names by their summed heights. m_rowLanes is only
    // refreshed by layoutTimeline, so that layout counts lanes before it clamps.
    if (m_view == SchedulerViewType::timelineWeek) {
        const qreal rows =
            std::accumulate(m_rowLanes.begin(), m_rowLanes.end(), 0.0,
                            [](qreal sum, int lanes) { return sum + timelineRowHeight(lanes); });
        return std::max(0.0, rows - (m_size.height() - kDayNamesHeight));
    }
    return 0;
}

qreal SchedulerLayout::gridTop() const
{
    // The grid starts below the day names, one 22-pixel band per all-day lane and 6 more pixels;
    // with one lane that is 44 + 22 + 6 = 72.
    return kDayNamesHeight + m_allDayLanes * kAllDayBarHeight + 6;
}

QRectF SchedulerLayout::dayNamesRect() const
{
    // The month view uses a shorter 28-pixel header row than the other views.
    const qreal height = m_view == SchedulerViewType::month ? kMonthDayNamesHeight : kDayNamesHeight;
    return QRectF(0, 0, m_size.width(), height);
}

QRectF SchedulerLayout::allDayRect() const
{
    // An empty rectangle marks views that have no all-day area.
    if (!isTimeGrid())
        return {};
    return QRectF(kRulerWidth, kDayNamesHeight, m_size.width() - kRulerWidth, gridTop() - kDayNamesHeight);
}

QRectF SchedulerLayout::bodyRect() const
{
    if (isTimeGrid())
        return QRectF(kRulerWidth, gridTop(), m_size.width() - kRulerWidth, m_size.height() - gridTop());
    // Month and timeline cells start under their own day-names row; the timeline also leaves the
    // resources' column on the left.
    const qreal top = dayNamesRect().height();
    const qreal left = m_view == SchedulerViewType::timelineWeek ? kResourceWidth : 0;
    return QRectF(left, top, m_size.width() - left, m_size.height() - top);
}

QRectF SchedulerLayout::columnRect(int column) const
{
    if (m_view == SchedulerViewType::month)
        return monthCellRect(column);
    const QRectF body = bodyRect();
    // At least one column is assumed, so the width is never divided by zero.
    const int columns = std::max<int>(1, m_dates.size());
    const qreal width = body.width() / columns;
    if (isTimeGrid())
        return QRectF(body.left() + column * width, gridTop() - m_scroll, width, kGridHeight);
    return QRectF(body.left() + column * width, body.top(), width, body.height());
}

QRectF SchedulerLayout::monthCellRect(int index) const
{
    const QRectF body = bodyRect();
    const qreal width = body.width() / 7;
    const qreal height = body.height() / 6;
    // Cells run seven to a row over six rows, so index 9 is column 2 of row 1.
    return QRectF(body.left() + (index % 7) * width, body.top() + (index / 7) * height, width, height);
}

QRectF SchedulerLayout::rowRect(int row) const
{
    // Rows stack from under the day names and move up with the scroll.
    qreal top = kDayNamesHeight - m_scroll;
    for (int i = 0; i < row && i < m_rowLanes.size(); ++i)
        top += timelineRowHeight(m_rowLanes[i]);
    // A row past the counted ones is given the height of a single lane.
    const int lanes = row < m_rowLanes.size() ? m_rowLanes[row] : 1;
    return QRectF(0, top, m_size.width(), timelineRowHeight(lanes));
}

qreal SchedulerLayout::yForTime(const QTime &time) const
{
    return gridTop() - m_scroll + minutesOf(time) * kHourHeight / 60.0;
}

int SchedulerLayout::columnAt(qreal x) const
{
    const QRectF body = bodyRect();
    // No column is found, shown by -1, when there are no dates or x lies outside the body.
    if (m_dates.isEmpty() || x < body.left() || x >= body.right())
        return -1;
    // A month always has seven columns whatever the number of dates; the clamp keeps an x on the
    // right edge, after rounding, in the last column.
    const int columns = m_view == SchedulerViewType::month ? 7 : int(m_dates.size());
    return std::clamp(int((x - body.left()) / (body.width() / columns)), 0, columns - 1);
}

int SchedulerLayout::timeGridMinutesAt(qreal y) const
{
    const qreal content = y - gridTop() + m_scroll;
    // With no scroll, a y 100 pixels under gridTop is 150 minutes; the result stays within 0 to
    // 1439.
    return std::clamp(int(content * 60 / kHourHeight), 0, 24 * 60 - 1);
}

QList<int> SchedulerLayout::assignLanes(const QList<QPair<qint64, qint64>> &spans, QList<int> *laneCounts)
{
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    // Spans are taken by start, and on equal starts the longer comes first, so it takes the lower
    // lane.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return spans[a].first != spans[b].first ? spans[a].first < spans[b].first
                                                : spans[a].second > spans[b].second;
    });
    QList<int> lanes(spans.size(), 0);
    QList<int> counts(spans.size(), 1);
    QList<qint64> laneEnds; // per lane of the running group: where its last span ends
    QList<int> group;       // members of the running group
    qint64 groupEnd = std::numeric_limits<qint64>::min();
    // Every member of a closed group gets that group's number of lanes, so overlapping spans share
    // their width evenly.
    auto closeGroup = [&] {
        for (int member : group)
            counts[member] = int(laneEnds.size());
        group.clear();
        laneEnds.clear();
    };
    for (int index : order) {
        const auto [start, end] = spans[index];
        // A span starting at or after the group's furthest end overlaps none of its members, so
        // the group is closed and the lanes start again from zero.
        if (!group.isEmpty() && start >= groupEnd)
            closeGroup();
        int lane = 0;
        // Each span takes the first lane whose last span ended by its start. Spans [0,60),
        // [30,90), [60,120) and [120,150) get lanes 0, 1, 0 and 0; the first three form a group of
        // 2 lanes and the last a group of 1.
        while (lane < laneEnds.size() && laneEnds[lane] > start)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(end);
        else
            laneEnds[lane] = end;
        lanes[index] = lane;
        group.append(index);
        // The first member of a new group resets the group end instead of keeping the old one.
        groupEnd = group.size() == 1 ? end : std::max(groupEnd, end);
    }
    closeGroup();
    if (laneCounts)
        *laneCounts = counts;
    return lanes;
}

void SchedulerLayout::relayout()
{
    m_placed.clear();
    m_more.clear();
    // With no dates or an empty size nothing is placed, and hit tests find no appointment.
    if (m_dates.isEmpty() || m_size.isEmpty())
        return;
    if (isTimeGrid())
        layoutTimeGrid();
    else if (m_view == SchedulerViewType::month)
        layoutMonth();
    else
        layoutTimeline();
}

void SchedulerLayout::layoutTimeGrid()
{
    const QDate first = m_dates.first();
    const QDate last = m_dates.last();
    const int columns = int(m_dates.size());

    // The all-day area: all-day appointments as bars over the days they cover, in lanes by day.
    QList<int> allDay;
    QList<QPair<qint64, qint64>> allDaySpans;
    // Timed appointments: one piece per day, in lanes per day column.
    QList<QList<int>> pieces(columns);
    QList<QList<QPair<qint64, qint64>>> pieceSpans(columns);
    const auto &appointments = m_data.appointments;
    for (int i = 0; i < appointments.size(); ++i) {
        const Appointment &a = appointments[i];
        const auto covered = coveredDates(a, first, last);
        if (!covered)
            continue;
        const auto [from, to] = *covered;
        if (a.allDay) {
            allDay.append(i);
            // All-day spans are day offsets from the first visible day, cut to the visible days,
            // with an exclusive end: a bar over the whole of a seven-day view is [0, 7).
            allDaySpans.append({first.daysTo(std::max(from, first)), first.daysTo(std::min(to, last)) + 1});
            continue;
        }
        for (QDate day = std::max(from, first); day <= std::min(to, last); day = day.addDays(1)) {
            const int column = int(first.daysTo(day));
            // The start minute only applies on the appointment's first date and the end minute on
            // its end's date; days in between run from 0 to 1440.
            const int startMinute = day == from ? minutesOf(a.start.time()) : 0;
            const int endMinute = day == a.end.date() ? minutesOf(a.end.time()) : 24 * 60;
            pieces[column].append(i);
            // A piece lasts at least 15 minutes, so 10:00 to 10:05 becomes [600, 615) and stays
            // tall enough to see and grab.
            pieceSpans[column].append({startMinute, std::max(endMinute, startMinute + 15)});
        }
    }

    QList<int> counts;
    const QList<int> allDayLanes = assignLanes(allDaySpans, &counts);
    // The all-day area keeps at least one lane, even with no all-day appointments.
    m_allDayLanes = std::max(
        1, allDayLanes.isEmpty() ? 1 : *std::max_element(allDayLanes.begin(), allDayLanes.end()) + 1);
    // The scroll is clamped only now, because gridTop and hence maxScroll depend on the lane count
    // just set.
    m_scroll = std::clamp(m_scroll, 0.0, maxScroll());
    const qreal columnWidth = (m_size.width() - kRulerWidth) / columns;
    for (int k = 0; k < allDay.size(); ++k) {
        const auto [from, to] = allDaySpans[k];
        // Bars are inset by one pixel on each side and three from the day names, one 22-pixel lane
        // apart.
        const QRectF rect(kRulerWidth + from * columnWidth + 1,
                          kDayNamesHeight + 3 + allDayLanes[k] * kAllDayBarHeight,
                          (to - from) * columnWidth - 2, kAllDayBarHeight - 2);
        m_placed.append({allDay[k], rect, true, -1});
    }
    for (int column = 0; column < columns; ++column) {
        // assignLanes overwrites counts for each column; both it and lanes follow the order of
        // that column's pieces.
        const QList<int> lanes = assignLanes(pieceSpans[column], &counts);
        const QRectF col = columnRect(column);
        for (int k = 0; k < pieces[column].size(); ++k) {
            const auto [startMinute, endMinute] = pieceSpans[column][k];
            // Lanes share the column less four pixels: a 100-pixel column with 2 lanes gives each
            // bar 48 pixels.
            const qreal laneWidth = (col.width() - 4) / counts[k];
            // col.top() already includes the scroll, so these y values are view coordinates.
            const qreal top = col.top() + startMinute * kHourHeight / 60.0;
            const qreal bottom = col.top() + endMinute * kHourHeight / 60.0;
            m_placed.append(
                {pieces[column][k],
                 QRectF(col.left() + 1 + lanes[k] * laneWidth, top + 1, laneWidth - 1, bottom - top - 2),
                 false, -1});
        }
    }
}

void SchedulerLayout::layoutMonth()
{
    // The month grid has 42 cells, indexed by day offset from its first date.
    QList<QList<int>> byDay(42);
    const QDate first = m_dates.first();
    const auto &appointments = m_data.appointments;
    for (int i = 0; i < appointments.size(); ++i) {
        const Appointment &a = appointments[i];
        if (!a.start.isValid() || !a.end.isValid())
            continue;
        const qint64 from = std::max<qint64>(0, first.daysTo(SchedulerTime::firstDate(a)));
        // The offsets are cut to the 42 cells; an appointment wholly outside them ends with to
        // below from, so it fills no cell.
        const qint64 to = std::min<qint64>(41, first.daysTo(SchedulerTime::lastDate(a)));
        for (qint64 day = from; day <= to; ++day)
            byDay[day].append(i);
    }
    for (int day = 0; day < 42; ++day) {
        QList<int> &list = byDay[day];
        if (list.isEmpty())
            continue;
        // In each cell all-day appointments come first, then the rest by start time.
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            if (appointments[a].allDay != appointments[b].allDay)
                return appointments[a].allDay;
            return appointments[a].start < appointments[b].start;
        });
        const QRectF cell = monthCellRect(day);
        // Rows fit in the room under the date line. A cell 100 pixels tall leaves 76, so 3 rows of
        // 20; with 5 appointments that is also the row count, so 2 bars show and the third row
        // holds "more" for 3 hidden. A cell 120 pixels tall fits 4 rows, so 3 bars show and the
        // fourth row holds "more" for 2.
        const qreal room = cell.height() - kMonthDateHeight - 2;
        const qreal step = kMonthBarHeight + kMonthBarGap;
        const int lines = std::max(0, int(room / step));
        int fit = std::min(lines, kMaxMonthBars);
        if (list.size() > fit && fit == lines) // the more mark needs a line of its own
            fit = std::max(0, fit - 1);
        const int shown = std::min<int>(fit, list.size());
        for (int k = 0; k < shown; ++k)
            m_placed.append({list[k],
                             QRectF(cell.left() + 2, cell.top() + kMonthDateHeight + k * step,
                                    cell.width() - 4, kMonthBarHeight),
                             false, -1});
        // The more mark sits right under the last bar shown.
        if (list.size() > shown)
            m_more.append({first.addDays(day),
                           QRectF(cell.left() + 2, cell.top() + kMonthDateHeight + shown * step,
                                  cell.width() - 4, kMonthBarHeight),
                           int(list.size() - shown)});
    }
}

void SchedulerLayout::layoutTimeline()
{
    const auto &resources = m_data.resources;
    QHash<QString, int> rowOf;
    // Rows follow the order of the resources; appointments find their rows by resource id.
    for (int r = 0; r < resources.size(); ++r)
        rowOf.insert(resources[r].id, r);
    const QDate first = m_dates.first();
    const QDate last = m_dates.last();
    QList<QList<int>> items(resources.size());
    QList<QList<QPair<qint64, qint64>>> spans(resources.size());
    const auto &appointments = m_data.appointments;
    for (int i = 0; i < appointments.size(); ++i) {
        const Appointment &a = appointments[i];
        const auto covered = coveredDates(a, first, last);
        if (!covered)
            continue;
        const auto [from, to] = *covered;
        // An appointment is placed once in every row among its resources; ids with no row are
        // skipped.
        for (const QString &id : a.resourceIds) {
            const int row = rowOf.value(id, -1);
            if (row < 0)
                continue;
            items[row].append(i);
            spans[row].append({first.daysTo(std::max(from, first)), first.daysTo(std::min(to, last)) + 1});
        }
    }
    // Each row keeps at least one lane, even when empty.
    m_rowLanes.fill(1, resources.size());
    QList<QList<int>> lanes(resources.size());
    QList<int> counts;
    for (int row = 0; row < resources.size(); ++row) {
        lanes[row] = assignLanes(spans[row], &counts);
        for (int lane : lanes[row])
            m_rowLanes[row] = std::max(m_rowLanes[row], lane + 1);
    }
    m_scroll = std::clamp(m_scroll, 0.0, maxScroll());
    const QRectF body = bodyRect();
    // Timeline day width is a seventh of the body, whatever the number of dates.
    const qreal dayWidth = body.width() / 7;
    for (int row = 0; row < resources.size(); ++row) {
        const QRectF band = rowRect(row);
        // The lanes are centred in the row: one 74-pixel lane in a 90-pixel row starts 8 pixels
        // down.
        const qreal top = band.top() + (band.height() - m_rowLanes[row] * kTimelineLaneHeight) / 2;
        for (int k = 0; k < items[row].size(); ++k) {
            const auto [from, to] = spans[row][k];
            m_placed.append(
                {items[row][k],
                 QRectF(body.left() + from * dayWidth + 2, top + lanes[row][k] * kTimelineLaneHeight,
                        (to - from) * dayWidth - 4, kTimelineBarHeight),
                 false, row});
        }
    }
}

SchedulerLayout::Hit SchedulerLayout::hitAt(const QPointF &point) const
{
    Hit hit;
    // A point outside the view, or a view with no dates, hits nothing.
    if (!QRectF(QPointF(0, 0), m_size).contains(point) || m_dates.isEmpty())
        return hit;
    if (dayNamesRect().contains(point)) {
        hit.area = Area::viewHeader;
        return hit;
    }
    // Later entries are tested first, so where bars overlap the one placed last wins.
    for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
        if (!it->rect.contains(point))
            continue;
        // A timed bar still overlaps the all-day area when scrolled up, but a point there belongs
        // to the all-day area.
        if (isTimeGrid() && !it->inAllDayArea && point.y() < gridTop())
            continue; // scrolled under the all-day area
        hit.appointment = it->index;
        hit.row = it->row;
        if (isTimeGrid())
            hit.onResizeEdge = !it->inAllDayArea && it->rect.bottom() - point.y() <= kResizeEdge;
        else if (m_view == SchedulerViewType::timelineWeek)
            hit.onResizeEdge = it->rect.right() - point.x() <= kResizeEdge;
        break;
    }
    // A more mark takes the point before the cell under it.
    for (const More &more : m_more) {
        if (more.rect.contains(point)) {
            hit.area = Area::more;
            hit.date = more.date;
            hit.slotStart = SchedulerTime::wallClock(more.date, QTime(0, 0));
            return hit;
        }
    }
    if (m_view == SchedulerViewType::timelineWeek && point.x() < kResourceWidth) {
        hit.area = Area::resourceHeader;
        // The resources' column never reports an appointment, only the row under the point.
        hit.appointment = -1;
        for (int row = 0; row < m_rowLanes.size(); ++row)
            if (rowRect(row).contains(point))
                hit.row = row;
        return hit;
    }
    if (isTimeGrid() && point.x() < kRulerWidth)
        return hit; // the ruler
    const int column = columnAt(point.x());
    if (column < 0)
        return hit;
    switch (m_view) {
    case SchedulerViewType::month: {
        const QRectF body = bodyRect();
        const int row = std::clamp(int((point.y() - body.top()) / (body.height() / 6)), 0, 5);
        hit.area = Area::monthCell;
        // The cell index is row times 7 plus column, so m_dates needs all 42 month dates here.
        hit.date = m_dates[row * 7 + column];
        hit.slotStart = SchedulerTime::wallClock(hit.date, QTime(0, 0));
        break;
    }
    case SchedulerViewType::timelineWeek:
        hit.area = Area::timelineCell;
        hit.date = m_dates[column];
        hit.slotStart = SchedulerTime::wallClock(hit.date, QTime(0, 0));
        // The row comes from the bar hit, if any, or else from the row bands.
        if (hit.row < 0)
            for (int row = 0; row < m_rowLanes.size(); ++row)
                if (rowRect(row).contains(point))
                    hit.row = row;
        break;
    default:
        hit.date = m_dates[column];
        if (point.y() < gridTop()) {
            hit.area = Area::allDay;
            hit.slotStart = SchedulerTime::wallClock(hit.date, QTime(0, 0));
        } else {
            hit.area = Area::timeSlot;
            // The slot starts on the whole hour: 150 minutes gives 02:00.
            hit.slotStart = SchedulerTime::wallClock(hit.date, QTime(timeGridMinutesAt(point.y()) / 60, 0));
        }
    }
    return hit;
}

QDateTime SchedulerLayout::dropStart(const QPointF &point, qreal grab, const Appointment &appointment,
                                     const QDate &pressedDate) const
{
    const Hit hit = hitAt(point);
    if (!hit.date.isValid())
        return {};
    // The bar's top is the pointer less the grab offset, rounded to 15 minutes and kept between
    // 00:00 and 23:45: a top 107 pixels under gridTop, with no scroll, is 160.5 minutes, rounds to
    // 165 and gives 02:45.
    if (hit.area == Area::timeSlot && !appointment.allDay) {
        const qreal top = point.y() - grab;
        const qreal minutes = (top - gridTop() + m_scroll) * 60 / kHourHeight;
        const int snapped =
            std::clamp(int(std::lround(minutes / kSnapMinutes)) * kSnapMinutes, 0, 24 * 60 - kSnapMinutes);
        return SchedulerTime::wallClock(hit.date, QTime(snapped / 60, snapped % 60));
    }
    // Whole days: the same time of day on the day under the pointer.
    const qint64 days = pressedDate.daysTo(hit.date);
    // The start moves by as many days as lie between the pressed date and the date under the
    // pointer.
    return SchedulerTime::wallClock(appointment.start.date().addDays(days), appointment.start.time());
}

QDateTime SchedulerLayout::resizeEnd(const QPointF &point, const Appointment &appointment) const
{
    if (m_view == SchedulerViewType::timelineWeek) {
        const QDate pointed = hitAt(point).date;
        if (!pointed.isValid())
            return appointment.end;
        // The end moves by the days from the appointment's last date to the pointed date, and by
        // more while it would not come after the start.
        qint64 days = SchedulerTime::lastDate(appointment).daysTo(pointed);
        while (appointment.end.addDays(days) <= appointment.start)
            ++days;
        return SchedulerTime::wallClock(appointment.end.date().addDays(days), appointment.end.time());
    }
    // The end goes to the day under the pointer (the end's own day when the pointer left the days).
    const QDate pointed = hitAt(point).date;
    // Without a pointed date, the day of the end less one millisecond is used, so an end at
    // midnight counts as the day before.
    const QDate day = pointed.isValid() ? pointed : appointment.end.addMSecs(-1).date();
    const qreal minutes = (point.y() - gridTop() + m_scroll) * 60 / kHourHeight;
    const int snapped = int(std::lround(minutes / kSnapMinutes)) * kSnapMinutes;
    QDateTime end =
        snapped >= 24 * 60
            ? QDateTime(day.addDays(1), QTime(0, 0))
            : SchedulerTime::wallClock(day, QTime(std::max(0, snapped) / 60, std::max(0, snapped) % 60));
    // The end is kept at least 15 minutes after the start.
    const QDateTime least = appointment.start.addMSecs(kSnapMinutes * kMinuteMs);
    return end < least ? least : end;
}

QStringList SchedulerLayout::droppedResourceIds(QStringList ids, const QString &source, const QString &target)
{
    // An appointment with no resources gets the target alone.
    if (ids.isEmpty())
        return {target};
    // A target already listed leaves the ids as they are, so no id appears twice.
    if (ids.contains(target))
        return ids;
    ids.removeAll(source);
    ids.append(target);
    return ids;
}

/*
 * Tests the calendar's geometry and date arithmetic without widgets: which dates each view shows,
 * what a point hits, how overlapping appointments share lanes, how a month cell hides what does
 * not fit, and where drops and resizes land in time grids and timelines. layoutOf builds a
 * SchedulerLayout around Wednesday 13 March 2024 by setting its size, then its view, then its
 * appointments with no resources; the timeline tests build theirs by hand because they add
 * employee rows. pointAt turns a date and time into a point on that layout, and the tests feed
 * such points to hitAt, dropStart and resizeEnd.
 */
#include "test_agenda.h"

#include "agenda/scheduler/scheduler_layout.h"
#include "agenda/scheduler/scheduler_time.h"
#include "agenda_times.h"

#include <QTest>

namespace {

using Spans = QList<QPair<qint64, qint64>>;

// The id doubles as the subject so that placed bars can be told apart.
Appointment timed(const QDateTime &start, const QDateTime &end, const QString &id = {})
{
    return Appointment{.id = id, .subject = id, .start = start, .end = end, .color = Qt::blue};
}
SchedulerLayout layoutOf(SchedulerViewType view, const QList<Appointment> &appointments = {},
                         const QSizeF &size = QSizeF(856, 700))
{
    SchedulerLayout layout;
    layout.setSize(size);
    layout.setView(view, QDate(2024, 3, 13)); // a Wednesday
    layout.setData({appointments, {}});
    return layout;
}

// The centre of the given time on the column of `date` in a time-grid layout.
QPointF pointAt(const SchedulerLayout &layout, const QDate &date, const QTime &time)
{
    // The date must be among layout.dates(); its position there is its column.
    const QRectF column = layout.columnRect(int(layout.dates().indexOf(date)));
    return QPointF(column.center().x(), layout.yForTime(time));
}

} // namespace

// Weeks start on Monday: the week shows 11–17 March, the work week 11–15, and the month six full
// weeks, 26 February to 7 April, 42 days.
void TestAgenda::visibleDates_data()
{
    QTest::addColumn<SchedulerViewType>("view");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("day") << SchedulerViewType::day << QDate(2024, 3, 13) << QDate(2024, 3, 13);
    QTest::newRow("week from Monday") << SchedulerViewType::week << QDate(2024, 3, 11) << QDate(2024, 3, 17);
    QTest::newRow("work week") << SchedulerViewType::workWeek << QDate(2024, 3, 11) << QDate(2024, 3, 15);
    // March 2024 begins on a Friday: six weeks from Monday 26 February.
    QTest::newRow("month") << SchedulerViewType::month << QDate(2024, 2, 26) << QDate(2024, 4, 7);
}

void TestAgenda::visibleDates()
{
    QFETCH(SchedulerViewType, view);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const QList<QDate> dates = SchedulerTime::visibleDates(view, QDate(2024, 3, 13));
    QCOMPARE(dates.first(), first);
    QCOMPARE(dates.last(), last);
    // The count equals the span plus one, so no day inside the range is skipped.
    QCOMPARE(dates.size(), first.daysTo(last) + 1);
    // Stepping one view back from the date must land earlier.
    QCOMPARE(SchedulerTime::step(view, QDate(2024, 3, 13), -1) < QDate(2024, 3, 13), true);
}

void TestAgenda::tapGivesSlotStart_data()
{
    QTest::addColumn<SchedulerViewType>("view");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time"); // where the tap lands (time grid) or nothing (month)
    QTest::addColumn<QDateTime>("slotStart");
    // A tap in a time grid gives the start of the hour it lands in; a month tap gives midnight of
    // its day, even for an April day shown in the March grid.
    QTest::newRow("week 14:30") << SchedulerViewType::week << QDate(2024, 3, 14) << QTime(14, 30)
                                << at(14, 14);
    QTest::newRow("day 10:00") << SchedulerViewType::day << QDate(2024, 3, 13) << QTime(10, 0) << at(13, 10);
    QTest::newRow("weekend 23:30") << SchedulerViewType::week << QDate(2024, 3, 17) << QTime(23, 30)
                                   << at(17, 23);
    QTest::newRow("month midnight") << SchedulerViewType::month << QDate(2024, 3, 21) << QTime() << at(21, 0);
    QTest::newRow("month neighbour") << SchedulerViewType::month << QDate(2024, 4, 2) << QTime()
                                     << QDateTime(QDate(2024, 4, 2), QTime(0, 0));
}

void TestAgenda::tapGivesSlotStart()
{
    QFETCH(SchedulerViewType, view);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QDateTime, slotStart);
    SchedulerLayout layout = layoutOf(view);
    QPointF point;
    if (time.isValid()) {
        // Scrolls so the tapped hour sits 100 pixels below the top of the grid.
        layout.setScroll(time.hour() * SchedulerLayout::kHourHeight - 100);
        // One pixel down keeps a tap on an exact hour, such as 10:00, inside the slot that starts
        // there rather than on its top line.
        point = pointAt(layout, date, time) + QPointF(0, 1);
    } else {
        point = layout.monthCellRect(int(layout.dates().indexOf(date))).center();
    }
    const SchedulerLayout::Hit hit = layout.hitAt(point);
    QCOMPARE(hit.date, date);
    QCOMPARE(hit.slotStart, slotStart);
    QCOMPARE(hit.appointment, -1);
    // A point 5 pixels from the top lies in the header band in every view.
    QCOMPARE(layout.hitAt(QPointF(300, 5)).area, SchedulerLayout::Area::viewHeader);
}

// Each span gets a lane index, and each count is the number of lanes in its overlap group; in
// "nested, unsorted" the spans are taken by start, so {0, 10} gets lane 0, {2, 4} lane 1 and {3,
// 8} lane 2, while {20, 30} forms its own group of one.
void TestAgenda::overlapsTakeLanes_data()
{
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<QList<int>>("lanes");
    QTest::addColumn<QList<int>>("counts");
    // Spans that only touch, ending at 10 and starting at 10, do not overlap.
    QTest::newRow("apart") << Spans{{0, 10}, {10, 20}} << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("two overlap") << Spans{{0, 10}, {5, 15}} << QList<int>{0, 1} << QList<int>{2, 2};
    // A chain: the third reuses the first lane, all three share the group's two lanes.
    QTest::newRow("chain") << Spans{{0, 10}, {5, 15}, {12, 20}} << QList<int>{0, 1, 0} << QList<int>{2, 2, 2};
    QTest::newRow("nested, unsorted")
        << Spans{{2, 4}, {0, 10}, {3, 8}, {20, 30}} << QList<int>{1, 0, 2, 0} << QList<int>{3, 3, 3, 1};
}

void TestAgenda::overlapsTakeLanes()
{
    QFETCH(Spans, spans);
    QFETCH(QList<int>, lanes);
    QFETCH(QList<int>, counts);
    QList<int> laneCounts;
    QCOMPARE(SchedulerLayout::assignLanes(spans, &laneCounts), lanes);
    QCOMPARE(laneCounts, counts);

    // On the grid: two overlapping appointments share their column side by side.
    const SchedulerLayout layout = layoutOf(
        SchedulerViewType::day, {timed(at(13, 9), at(13, 11), "a"), timed(at(13, 10), at(13, 12), "b")});
    QCOMPARE(layout.placed().size(), 2);
    const QRectF a = layout.placed()[0].rect;
    const QRectF b = layout.placed()[1].rect;
    // The two bars sit side by side without overlapping and with widths equal to within a pixel.
    QVERIFY(a.right() <= b.left());
    QVERIFY(qAbs(a.width() - b.width()) < 1);
}

// Five one-hour entries on the 20th overflow its month cell: the three earliest show and a mark
// counts the two left out, and a hit on the mark reports the more area.
void TestAgenda::monthCellShowsThreeAndMore()
{
    QList<Appointment> five;
    for (int i = 0; i < 5; ++i)
        five.append(timed(at(20, 8 + i), at(20, 9 + i), QString::number(i)));
    // One that spans three days shows in each of them.
    five.append(timed(at(26, 22), at(29, 0), "long"));
    const SchedulerLayout layout = layoutOf(SchedulerViewType::month, five);
    const int cell = int(layout.dates().indexOf(QDate(2024, 3, 20)));
    int inCell = 0;
    for (const SchedulerLayout::Placed &placed : layout.placed())
        if (layout.monthCellRect(cell).contains(placed.rect)) {
            ++inCell;
            QVERIFY(placed.index < 3); // the earliest three
        }
    QCOMPARE(inCell, 3);
    QCOMPARE(layout.moreMarks().size(), 1);
    QCOMPARE(layout.moreMarks()[0].date, QDate(2024, 3, 20));
    QCOMPARE(layout.moreMarks()[0].hidden, 2);
    QCOMPARE(layout.hitAt(layout.moreMarks()[0].rect.center()).area, SchedulerLayout::Area::more);
    // Index 5 is the long entry; it is placed once in each day it spans.
    QCOMPARE(std::count_if(layout.placed().begin(), layout.placed().end(),
                           [](const auto &p) { return p.index == 5; }),
             3);

    // A short cell keeps a line for the mark.
    const SchedulerLayout small = layoutOf(SchedulerViewType::month, five, QSizeF(700, 28 + 6 * 64));
    QCOMPARE(small.moreMarks().size(), 1);
    QCOMPARE(small.moreMarks()[0].hidden, 4); // one bar and the mark fit
}

// The held point stays 20 minutes below the dropped top: in the week 14:27 minus 20 minutes is
// 14:07, which snaps down to 14:00; in the day 11:33 minus 20 is 11:13, which rounds to 11:15; a
// month drop moves only the date and keeps 09:10.
void TestAgenda::dropsSnapAndKeepDuration_data()
{
    QTest::addColumn<SchedulerViewType>("view");
    QTest::addColumn<QDate>("toDate");
    QTest::addColumn<QTime>("toTime");
    QTest::addColumn<QDateTime>("start");
    // The appointment 09:10–10:40 on Wednesday 13th is held 20 minutes below its top.
    QTest::newRow("week snaps to 15")
        << SchedulerViewType::week << QDate(2024, 3, 15) << QTime(14, 27) << at(15, 14, 0);
    QTest::newRow("day to nearest") << SchedulerViewType::day << QDate(2024, 3, 13) << QTime(11, 33)
                                    << at(13, 11, 15);
    QTest::newRow("month whole days")
        << SchedulerViewType::month << QDate(2024, 3, 28) << QTime() << at(28, 9, 10);
}

void TestAgenda::dropsSnapAndKeepDuration()
{
    QFETCH(SchedulerViewType, view);
    QFETCH(QDate, toDate);
    QFETCH(QTime, toTime);
    QFETCH(QDateTime, start);
    const Appointment appointment = timed(at(13, 9, 10), at(13, 10, 40), "a");
    SchedulerLayout layout = layoutOf(view, {appointment});
    // The grab offset in pixels: 20 minutes at kHourHeight pixels per hour.
    const qreal grab = 20 * SchedulerLayout::kHourHeight / 60;
    QPointF point;
    if (toTime.isValid()) {
        layout.setScroll(8 * SchedulerLayout::kHourHeight);
        point = pointAt(layout, toDate, toTime);
    } else {
        point = layout.monthCellRect(int(layout.dates().indexOf(toDate))).center();
    }
    // The appointment's own date is passed so that a month drop can move it by whole days.
    const QDateTime dropped = layout.dropStart(point, grab, appointment, QDate(2024, 3, 13));
    QCOMPARE(dropped, start);
}

// Builds a timeline week with two employee rows: the shared appointment shows in both and overlaps
// the lone one in row a, which therefore takes two lanes and is taller.
void TestAgenda::timelineRowsAndDrops()
{
    SchedulerLayout layout;
    layout.setSize(QSizeF(810, 600));
    layout.setView(SchedulerViewType::timelineWeek, QDate(2024, 3, 13));
    Appointment shared = timed(at(12, 8), at(13, 17), "shared");
    shared.resourceIds = {"employees/a", "employees/b"};
    Appointment lone = timed(at(12, 9), at(12, 10), "lone");
    lone.resourceIds = {"employees/a"};
    layout.setData({{shared, lone}, {{.id = "employees/a"}, {.id = "employees/b"}}});
    // Shared shows in both rows; in row a the two overlap and take two lanes.
    QCOMPARE(layout.placed().size(), 3);
    QVERIFY(layout.rowRect(0).height() > layout.rowRect(1).height());
    // Timeline columns are whole days: column 4 counted from Monday the 11th is Friday the 15th,
    // so the slot starts at its midnight.
    const SchedulerLayout::Hit hit =
        layout.hitAt(QPointF(layout.columnRect(4).center().x(), layout.rowRect(1).center().y()));
    QCOMPARE(hit.area, SchedulerLayout::Area::timelineCell);
    QCOMPARE(hit.row, 1);
    QCOMPARE(hit.slotStart, at(15, 0));
    // A point 20 pixels from the left lies in the employee names column.
    QCOMPARE(layout.hitAt(QPointF(20, layout.rowRect(1).center().y())).area,
             SchedulerLayout::Area::resourceHeader);
}

// Dropping from the source row onto the target replaces the source with the target; if the target
// is already listed nothing changes, and with no list or a list of the source alone the result is
// just the target.
void TestAgenda::timelineDropRule_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("shared, to a third") << QStringList{"A", "B"} << "A"
                                        << "C" << QStringList{"B", "C"};
    QTest::newRow("shared, to the other") << QStringList{"A", "B"} << "A"
                                          << "B" << QStringList{"A", "B"};
    QTest::newRow("none") << QStringList{} << "A"
                          << "C" << QStringList{"C"};
    QTest::newRow("alone") << QStringList{"A"} << "A"
                           << "C" << QStringList{"C"};
}

void TestAgenda::timelineDropRule()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    QCOMPARE(SchedulerLayout::droppedResourceIds(ids, source, target), expected);
}

// Resizing in a timeline moves the end by whole days and keeps its time of day.
void TestAgenda::timelineResizesByDays()
{
    SchedulerLayout layout;
    layout.setSize(QSizeF(810, 600));
    layout.setView(SchedulerViewType::timelineWeek, QDate(2024, 3, 13));
    Appointment twoDays = timed(at(12, 8), at(13, 17), "e");
    twoDays.resourceIds = {"employees/a"};
    layout.setData({{twoDays}, {{.id = "employees/a"}}});
    const QRectF bar = layout.placed().first().rect;
    // The right edge takes the resize; the end moves to Thursday at its own time of day.
    const SchedulerLayout::Hit edge = layout.hitAt(QPointF(bar.right() - 2, bar.center().y()));
    // A point 2 pixels inside the right edge counts as the resize edge; the middle of the bar does
    // not.
    QVERIFY(edge.onResizeEdge);
    QVERIFY(!layout.hitAt(bar.center()).onResizeEdge);
    const QPointF thursday(layout.columnRect(3).center().x(), bar.center().y());
    QCOMPARE(layout.resizeEnd(thursday, twoDays), at(14, 17));
    // Never before the start: pulled onto Monday it still ends after it.
    const QPointF monday(layout.columnRect(0).center().x(), bar.center().y());
    QCOMPARE(layout.resizeEnd(monday, twoDays), at(12, 17));
}

/*
 * Drives a bare Scheduler directly, without agenda records. Pointer gestures in week view must
 * emit dragEnded, resizeEnded, tapped and menuRequested with the right appointment and times, and
 * the header buttons must switch views and step dates. WeekFixture shows the week around Wednesday
 * 13 March 2024, with appointment 0 timed and appointment 1 all-day. It turns a date and time into
 * a pixel through the layout's columnRect and yForTime, so tests state gestures in calendar terms.
 * Signals are captured with QSignalSpy and their Appointment or Hit arguments unpacked.
 */
#include "test_agenda.h"

#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "agenda/scheduler/scheduler_header.h"
#include "agenda_times.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// A week scheduler on 11–17 March 2024 scrolled to 08:00, with a timed and an all-day appointment.
struct WeekFixture
{
    Scheduler scheduler;
    WeekFixture()
    {
        scheduler.controller()->setDisplayDate(QDate(2024, 3, 13));
        scheduler.controller()->setView(SchedulerViewType::week);
        // Appointment indexes follow this order, "timed" 0 and "whole" 1, which the tests' index
        // checks rely on.
        scheduler.setDataSource(
            {{Appointment{.id = "timed", .start = at(13, 9), .end = at(13, 11), .color = Qt::red},
              Appointment{
                  .id = "whole", .start = at(14, 0), .end = at(14, 0), .allDay = true, .color = Qt::green}},
             {}});
        scheduler.resize(900, 760);
        scheduler.show();
        // Keeps the 09:00 to 11:00 bar on screen for the pixel-based gestures.
        scheduler.view()->scrollToHour(8);
    }
    SchedulerView *view() const { return scheduler.view(); }
    const SchedulerLayout &layout() const { return view()->layout(); }
    QPoint point(const QDate &date, const QTime &time) const
    {
        // x is the centre of the date's column and y the line for `time`, so the point hits
        // whatever slot or bar lies at that moment.
        const QRectF column = layout().columnRect(int(layout().dates().indexOf(date)));
        return QPointF(column.center().x(), layout().yForTime(time)).toPoint();
    }
    QRectF rectOf(int index) const
    {
        // Returns the first placed rectangle for that appointment index, or an empty rect when it
        // is not placed.
        for (const auto &placed : layout().placed())
            if (placed.index == index)
                return placed.rect;
        return {};
    }
    void drag(const QPoint &from, const QPoint &to) const
    {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        // A 10-pixel move before the jump turns the press into a drag rather than a tap.
        QTest::mouseMove(view(), from + QPoint(0, 10));
        QTest::mouseMove(view(), to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    }
};

} // namespace

void TestAgenda::dragAndResizeEmitNewTimes()
{
    WeekFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.scheduler));
    QSignalSpy drags(&f.scheduler, &Scheduler::dragEnded);
    QSignalSpy resizes(&f.scheduler, &Scheduler::resizeEnded);
    QSignalSpy taps(&f.scheduler, &Scheduler::tapped);

    // Held 30 minutes below its top (09:30), dropped on Friday at 14:40: starts 14:15, two hours long.
    f.drag(f.point(QDate(2024, 3, 13), QTime(9, 30)), f.point(QDate(2024, 3, 15), QTime(14, 40)));
    QCOMPARE(drags.size(), 1);
    auto moved = drags.takeFirst().first().value<Appointment>();
    QCOMPARE(moved.id, QStringLiteral("timed"));
    // 14:40 less the 30-minute grip gives 14:10. The emitted start is 14:15, a quarter-hour mark,
    // and the end keeps the two-hour length.
    QCOMPARE(moved.start, at(15, 14, 15));
    QCOMPARE(moved.end, at(15, 16, 15));
    QCOMPARE(f.view()->data().appointments[0].start, at(15, 14, 15)); // already in its new place
    QCOMPARE(taps.size(), 0);

    // The bottom edge stretches it to 17:00.
    const QRectF bar = f.rectOf(0);
    // Grabbing 2 px above the bar's bottom edge resizes instead of moving; the drop at 17:03 gives
    // an end of 17:00.
    f.drag(QPointF(bar.center().x(), bar.bottom() - 2).toPoint(), f.point(QDate(2024, 3, 15), QTime(17, 3)));
    QCOMPARE(resizes.size(), 1);
    moved = resizes.takeFirst().first().value<Appointment>();
    QCOMPARE(moved.start, at(15, 14, 15));
    QCOMPARE(moved.end, at(15, 17));
    // A resize emits no dragEnded; takeFirst above had already emptied drags.
    QCOMPARE(drags.size(), 0);

    // A click without a move is a tap on the appointment, with the slot under it.
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.point(QDate(2024, 3, 15), QTime(15, 20)));
    // 15:20 lies inside the moved bar (14:15 to 17:00), so the tap names appointment 0 and a slot
    // that begins at 15:00, not at the pointer's 15:20.
    QCOMPARE(taps.size(), 1);
    const auto hit = taps.takeFirst().first().value<SchedulerLayout::Hit>();
    QCOMPARE(hit.appointment, 0);
    QCOMPARE(hit.slotStart, at(15, 15));
}

void TestAgenda::rightClickAsksForTheMenu()
{
    WeekFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.scheduler));
    QSignalSpy menus(&f.scheduler, &Scheduler::menuRequested);
    QTest::mouseClick(f.view(), Qt::RightButton, {}, f.point(QDate(2024, 3, 13), QTime(10, 0)));
    QCOMPARE(menus.size(), 1);
    // The argument is the appointment index, 0 for "timed" at 09:00 to 11:00.
    QCOMPARE(menus.first().first().toInt(), 0);
    // On an empty slot there is no menu.
    QTest::mouseClick(f.view(), Qt::RightButton, {}, f.point(QDate(2024, 3, 12), QTime(10, 0)));
    QCOMPARE(menus.size(), 1);
    // A long press asks for it too, and is then no tap.
    QSignalSpy taps(&f.scheduler, &Scheduler::tapped);
    const QPoint onIt = f.point(QDate(2024, 3, 13), QTime(9, 40));
    QTest::mousePress(f.view(), Qt::LeftButton, {}, onIt);
    // The press alone, with no release, brings the menu request after a delay.
    QTRY_COMPARE(menus.size(), 2);
    QTest::mouseRelease(f.view(), Qt::LeftButton, {}, onIt);
    QCOMPARE(taps.size(), 0);
}

void TestAgenda::timedDropIntoAllDayStaysTimed()
{
    WeekFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.scheduler));
    QSignalSpy drags(&f.scheduler, &Scheduler::dragEnded);
    const QRectF allDay = f.layout().allDayRect();
    const QRectF friday = f.layout().columnRect(4);
    // Dropped in the all-day band over Friday (column 4): only the day changes, the 09:00 to 11:00
    // times are kept and allDay stays false.
    f.drag(f.point(QDate(2024, 3, 13), QTime(9, 30)),
           QPointF(friday.center().x(), allDay.center().y()).toPoint());
    QCOMPARE(drags.size(), 1);
    const auto moved = drags.first().first().value<Appointment>();
    QCOMPARE(moved.allDay, false);
    QCOMPARE(moved.start, at(15, 9));
    QCOMPARE(moved.end, at(15, 11));
}

void TestAgenda::headerNavigatesAndSwitches()
{
    Scheduler scheduler;
    scheduler.controller()->setDisplayDate(QDate(2024, 3, 13));
    QSignalSpy changes(&scheduler, &Scheduler::viewChanged);
    // The scheduler is never shown; the clicks go straight to the header buttons.
    scheduler.header()->viewButton(SchedulerViewType::month)->click();
    QCOMPARE(scheduler.view()->layout().view(), SchedulerViewType::month);
    scheduler.header()->nextButton()->click();
    // In month view, next moves from 13 March to 1 April.
    QCOMPARE(scheduler.controller()->displayDate(), QDate(2024, 4, 1));
    QCOMPARE(scheduler.view()->layout().dates().first(), QDate(2024, 4, 1));
    scheduler.header()->viewButton(SchedulerViewType::workWeek)->click();
    // In work-week view, previous steps from the week of 1 April back to Monday 25 March, with
    // five days shown.
    scheduler.header()->previousButton()->click();
    QCOMPARE(scheduler.view()->layout().dates().first(), QDate(2024, 3, 25));
    QCOMPARE(scheduler.view()->layout().dates().size(), 5);
    // Each of the four clicks emits viewChanged once.
    QCOMPARE(changes.size(), 4);
    QVERIFY(scheduler.header()->dateButton()->text().contains(QStringLiteral("2024")));
}

#include "agenda/scheduler/scheduler_layout.h"
#include "agenda/scheduler/scheduler_time.h"
#include "test_program.h"

#include <QTest>

// The day grid keeps 24 wall-clock rows on a day of 23 hours.
class TestAgendaDst : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void springForwardDay()
    {
        const QDate day(2024, 3, 31);
        QVERIFY(!QDateTime(day, QTime(2, 30)).isValid() ||
                QDateTime(day, QTime(2, 30)).time() != QTime(2, 30));
        SchedulerLayout layout;
        layout.setSize(QSizeF(600, 2000)); // all rows in sight
        layout.setView(SchedulerViewType::day, day);
        const Appointment night{
            .id = "n", .start = QDateTime(day, QTime(1, 0)), .end = QDateTime(day, QTime(4, 0))};
        layout.setData({{night}, {}});

        // 24 rows of 40 px.
        QCOMPARE(layout.yForTime(QTime(23, 0)) - layout.yForTime(QTime(0, 0)),
                 23 * SchedulerLayout::kHourHeight);
        QCOMPARE(layout.yForTime(QTime(3, 0)) - layout.yForTime(QTime(2, 0)), SchedulerLayout::kHourHeight);
        QCOMPARE(layout.bodyRect().height() >= 24 * SchedulerLayout::kHourHeight, true);
        // A tap in the 02:00 row starts at 03:00, the first time that day has after 02:00.
        const qreal x = layout.columnRect(0).center().x();
        const SchedulerLayout::Hit hit = layout.hitAt(QPointF(x, layout.yForTime(QTime(2, 20))));
        QCOMPARE(hit.slotStart, QDateTime(day, QTime(3, 0)));
        QCOMPARE(hit.slotStart.toMSecsSinceEpoch(),
                 QDateTime(day, QTime(1, 0)).addSecs(3600).toMSecsSinceEpoch());
        // 01:00–04:00 lasts two hours but spans three rows of the wall clock.
        QCOMPARE(layout.placed().size(), 1);
        QCOMPARE(qRound(layout.placed()[0].rect.height() + 2), qRound(3 * SchedulerLayout::kHourHeight));
        // A drop into the missing hour lands on 03:00.
        QCOMPARE(layout.dropStart(QPointF(x, layout.yForTime(QTime(2, 15))), 0, night, day),
                 QDateTime(day, QTime(3, 0)));
        QCOMPARE(SchedulerTime::wallClock(day, QTime(2, 45)), QDateTime(day, QTime(3, 0)));
    }
};

CORVANA_QTEST_MAIN(test_agenda_dst, TestAgendaDst)
#include "test_agenda_dst.moc"

/*
 * Checks that reporting an entry at 13:00 on a clock-change day sets the page state's day window
 * to run from that day's local midnight to the next.
 */
#include "tallet/desktop_write_tallet_state.h"
#include "test_program.h"

#include <QTest>

// The bulk page's day runs from local midnight to the next day's, also across a clock change.
class TestWriteTalletDst : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dayWindowFollowsTheCalendar_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        // The window is 82800000 ms long, which is 23 hours.
        QTest::newRow("23-hour day") << QDate(2024, 3, 31) << qint64(1711839600000) << qint64(1711922400000);
        // The window is 90000000 ms long, which is 25 hours.
        QTest::newRow("25-hour day") << QDate(2024, 10, 27) << qint64(1729980000000) << qint64(1730070000000);
    }
    void dayWindowFollowsTheCalendar()
    {
        QFETCH(QDate, day);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        DesktopWriteTalletState state;
        LedgerModel entry;
        entry.date = QDateTime(day, QTime(13, 0)).toMSecsSinceEpoch();
        // Passing an empty list with the entry is enough to move the window to the entry's day.
        state.onReport(entry, {});
        QCOMPARE(state.dayStart().toMSecsSinceEpoch(), start);
        QCOMPARE(state.dayEnd().toMSecsSinceEpoch(), end);
    }
};

CORVANA_QTEST_MAIN(test_write_tallet_dst, TestWriteTalletDst)
#include "test_write_tallet_dst.moc"

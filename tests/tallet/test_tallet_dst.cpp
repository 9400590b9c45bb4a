#include "records/ledger_model.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/tallet_functions.h"

#include <QTest>
#include <QTimeZone>

// Runs in Berlin with the system clock (faketime) and the program's clock on 30 March 2025, the day
// the clocks go from 02:00 to 03:00: hours of a shift are clock arithmetic, whatever the day.
class TestTalletDst : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Clock::setNow(QDateTime(QDate(2025, 3, 30), QTime(12, 0)));
        // The set-up this test is about, or it proves nothing.
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
        QCOMPARE(QDate::currentDate(), QDate(2025, 3, 30));
        QCOMPARE(
            QDateTime(QDate(2025, 3, 30), QTime(1, 0)).secsTo(QDateTime(QDate(2025, 3, 30), QTime(5, 0))),
            3 * 3600);
    }

    void hoursAcrossTheClockChange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("hours");
        QTest::newRow("over the missing hour") << "01:00"
                                               << "05:00" << 4.0;
        QTest::newRow("night shift over it") << "22:00"
                                             << "06:00" << 8.0;
    }

    void hoursAcrossTheClockChange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, hours);
        const LedgerModel entry{.startTime = start,
                                .endTime = end,
                                .isOvertime = true,
                                .overtimeStartTime = start,
                                .overtimeEndTime = end};
        QCOMPARE(totalHoursNormal(entry), hours);
        QCOMPARE(totalHoursOvertime(entry), hours);
    }

    void cleanupTestCase() { Clock::reset(); }
};

CORVANA_QTEST_GUILESS_MAIN(test_tallet_dst, TestTalletDst)
#include "test_tallet_dst.moc"

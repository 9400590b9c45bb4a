/*
 * Checks TimeDropdown and CustomDateTimeLine against the values they are built with and the input
 * they receive. The {isBreak, isMultiplier} flags pick one of three lists: the quarter hours of a
 * day, the quarter hours up to 04:45 for breaks, or tenths from 1.0 to 4.9 for multipliers. The
 * dropdown cases check that a value missing from its list shows the list's first entry and that
 * building the dropdown never calls the callback. The month-line cases check what the line reports
 * when it is shown and when it steps a month, and its title in three languages.
 */
#include "test_shell_controls.h"

#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/time_dropdown.h"
#include "utils/application_settings.h"
#include "utils/clock.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

void TestShellControls::timeDropdownShowsOfferedValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isBreak");
    QTest::addColumn<bool>("isMultiplier");
    QTest::addColumn<QString>("shown");

    // 08:10 is not on the 15-minute grid, so the dropdown falls back to the first entry, 00:00.
    QTest::newRow("time off the grid") << QVariant("08:10") << false << false << "00:00";
    QTest::newRow("time on the grid") << QVariant("08:15") << false << false << "08:15";
    QTest::newRow("last time") << QVariant("23:45") << false << false << "23:45";
    QTest::newRow("no time") << QVariant() << false << false << "00:00";
    // The break list has 20 quarter hours, 00:00 to 04:45, so 05:00 is outside it.
    QTest::newRow("break beyond the list") << QVariant("05:00") << true << false << "00:00";
    QTest::newRow("last break") << QVariant("04:45") << true << false << "04:45";
    // The integer 2 still matches the entry written as 2.0.
    QTest::newRow("whole multiplier") << QVariant(2) << false << true << "2.0";
    QTest::newRow("multiplier above the list") << QVariant(5.0) << false << true << "1.0";
    QTest::newRow("multiplier below the list") << QVariant(0.5) << false << true << "1.0";
    QTest::newRow("no multiplier") << QVariant() << false << true << "1.0";
    // With both flags set, the multiplier list is used.
    QTest::newRow("both flags give multipliers") << QVariant(1.5) << true << true << "1.5";
    // Every offered multiplier, built as (10 + i) / 10, shows itself.
    for (int i = 0; i < 40; ++i) {
        const double multiplier = (10 + i) / 10.0;
        // Formats with one decimal; for example, i = 5 gives 15 / 10.0 = 1.5, and the expected
        // text is "1.5".
        const QString text = QString::number(multiplier, 'f', 1);
        QTest::newRow(qPrintable("multiplier " + text)) << QVariant(multiplier) << false << true << text;
    }
}

void TestShellControls::timeDropdownShowsOfferedValue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isBreak);
    QFETCH(bool, isMultiplier);
    QFETCH(QString, shown);

    int reports = 0;
    auto *dropdown = new TimeDropdown(
        value, [&](const QVariant &) { ++reports; }, {isBreak, isMultiplier}, m_host.get());
    dropdown->show();
    QCOMPARE(dropdown->currentText(), shown);
    // 96 = 24 hours × 4 quarter hours, the break list is 20 long, and the multiplier list is 40
    // long; the multiplier flag takes precedence.
    QCOMPARE(dropdown->count(), isMultiplier ? 40 : isBreak ? 20 : 96);
    // Setting the initial value is not a user choice, so the callback must not run.
    QCOMPARE(reports, 0);
}

void TestShellControls::timeDropdownOffersItsGrid()
{
    const QStringList times = TimeDropdown::offeredTimes(false, false);
    QCOMPARE(times.size(), 96);
    QCOMPARE(times.mid(0, 3), QStringList({"00:00", "00:15", "00:30"}));
    QCOMPARE(times.last(), QStringLiteral("23:45"));
    const QStringList breaks = TimeDropdown::offeredTimes(true, false);
    QCOMPARE(breaks.size(), 20);
    QCOMPARE(breaks.last(), QStringLiteral("04:45"));
    const QStringList multipliers = TimeDropdown::offeredTimes(false, true);
    QCOMPARE(multipliers.first(), QStringLiteral("1.0"));
    // The last multiplier is (10 + 39) / 10 = 4.9.
    QCOMPARE(multipliers.last(), QStringLiteral("4.9"));
}

void TestShellControls::timeDropdownKeyboard_data()
{
    QTest::addColumn<bool>("isMultiplier");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QVariant>("reported");

    QTest::newRow("time picked with Enter") << false << true << QVariant(QStringLiteral("08:30"));
    QTest::newRow("multiplier picked as a number") << true << true << QVariant(1.5);
    QTest::newRow("Esc picks nothing") << false << false << QVariant();
}

void TestShellControls::timeDropdownKeyboard()
{
    QFETCH(bool, isMultiplier);
    QFETCH(bool, confirm);
    QFETCH(QVariant, reported);

    QList<QVariant> reports;
    // Each start value is one step before the expected report: 08:15 plus Down gives 08:30, and
    // 1.4 plus Down gives 1.5.
    const QVariant start = isMultiplier ? QVariant(1.4) : QVariant(QStringLiteral("08:15"));
    auto *dropdown = new TimeDropdown(
        start, [&](const QVariant &value) { reports.append(value); }, {false, isMultiplier}, m_host.get());
    dropdown->show();
    dropdown->setFocus();
    QTRY_VERIFY(dropdown->hasFocus());
    // Alt+Down opens the list, Down moves to the next entry, and Return commits it while Escape
    // closes the list without a report.
    QTest::keyClick(dropdown, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(dropdown->view()->isVisible());
    QWidget *list = dropdown->view();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, confirm ? Qt::Key_Return : Qt::Key_Escape);
    QTRY_VERIFY(!dropdown->view()->isVisible());
    // Gives any queued report time to arrive before the reports are counted.
    QTest::qWait(50);
    if (!confirm) {
        QVERIFY(reports.isEmpty());
        return;
    }
    QCOMPARE(reports.size(), 1);
    // The type is compared as well, because a multiplier must be reported as a number, not as the
    // text "1.5".
    QCOMPARE(reports.first().typeId(), reported.typeId());
    QCOMPARE(reports.first(), reported);
}

void TestShellControls::monthSelectorReportsMonths()
{
    // Fixes the clock at 14:30 on the 15th, so the expected reports below are known in advance.
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(14, 30)));
    QList<QDateTime> reports;
    auto *line = new CustomDateTimeLine([&](const QDateTime &date) { reports.append(date); }, std::nullopt,
                                        m_host.get());
    line->show();
    // With no start value, the line reports once when shown, with the time part dropped to
    // midnight. The 50 ms wait then shows that it does not report a second time.
    QTRY_COMPARE(reports.size(), 1);
    QCOMPARE(reports.first(), QDateTime(QDate(2024, 12, 15), QTime(0, 0)));
    QTest::qWait(50);
    QCOMPARE(reports.size(), 1);

    // Steps cross the year end. Each step reports the 1st of the new month at midnight, not the
    // 15th.
    line->nextMonth();
    QCOMPARE(reports.last(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    line->previousMonth();
    QCOMPARE(reports.last(), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));
    QCOMPARE(reports.size(), 3);

    // From January of the year after, left goes back to December of the year before.
    auto *january = new CustomDateTimeLine([&](const QDateTime &date) { reports.append(date); },
                                           QDateTime(QDate(2025, 1, 20), QTime(9, 45)), m_host.get());
    january->show();
    QTRY_COMPARE(reports.size(), 4);
    QCOMPARE(reports.last(), QDateTime(QDate(2025, 1, 20), QTime(9, 45)));
    january->previousMonth();
    QCOMPARE(reports.last(), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));
}

void TestShellControls::monthSelectorTitle_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("title");

    QTest::newRow("Turkish") << "tr_TR" << QDate(2024, 12, 1) << "Aralık 2024";
    QTest::newRow("Spanish") << "es_ES" << QDate(2025, 1, 1) << "enero de 2025";
    QTest::newRow("English") << "en_US" << QDate(2025, 1, 1) << "January 2025";
}

void TestShellControls::monthSelectorTitle()
{
    QFETCH(QString, language);
    QFETCH(QDate, month);
    QFETCH(QString, title);

    // The language lives in the shared settings, so the previous value is saved here and set back
    // at the end of the case.
    const QString before = settings().language();
    settings().setLanguage(language);
    auto *line = new CustomDateTimeLine({}, QDateTime(month, QTime(0, 0)), m_host.get());
    line->show();
    // The expected text follows each language's own way of writing month and year, including case
    // and the joining word.
    QCOMPARE(line->title(), title);
    settings().setLanguage(before);
}

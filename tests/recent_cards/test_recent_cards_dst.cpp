/*
 * Runs one test of the recent timesheet card in the Europe/Berlin zone. It points the program at a
 * local test service through a delaying proxy whose traffic a recorder keeps, and fixes the clock
 * at 23:30 on 30 March 2024. It then steps forward over 31 March and back, checking the selected
 * moment, the day label and the single filter request sent.
 */
#include "dashboard/day_navigator.h"
#include "dashboard/recent_day_state.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "delaying_proxy.h"
#include "request_recorder.h"
#include "server/server.h"
#include "test_program.h"
#include "test_service.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

// The recent cards' day in Berlin, where 31 March 2024 has 23 hours.
class TestRecentCardsDst : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextDayAcrossTheChange();
};

void TestRecentCardsDst::nextDayAcrossTheChange()
{
    // The expected bounds hold only in Berlin time, so any other system zone fails the test at
    // once.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    TestService service;
    DelayingProxy proxy(service.url());
    RequestRecorder recorder(proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(proxy.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    Clock::setNow(QDateTime(QDate(2024, 3, 30), QTime(23, 30)));

    RecentTalletWidget card;
    // The card loads its first day when it is created; clearing the recorder after that load
    // leaves only the requests caused by the click.
    QTRY_VERIFY(!card.state().isLoading.value());
    recorder.clear();
    // One calendar day later at the same time of day; 86,400 seconds would land on 1 April.
    QTest::mouseClick(card.dayNavigator()->nextButton(), Qt::LeftButton);
    QCOMPARE(card.state().selectedDate.value(), QDateTime(QDate(2024, 3, 31), QTime(23, 30)));
    QCOMPARE(card.dayNavigator()->dayText(), QStringLiteral("31 Mar 2024"));
    QTRY_VERIFY(!card.state().isLoading.value());
    QCOMPARE(recorder.actions(), QStringList{"collection.filter"});
    const QJsonObject vars = recorder.requests().constFirst().data.value("vars").toObject();
    // The two bounds differ by 82,800,000 ms, which is 23 hours, the length of the short day.
    QCOMPARE(vars.value("startdate").toInteger(), qint64(1711839600000));
    QCOMPARE(vars.value("enddate").toInteger(), qint64(1711922400000));

    // And back again over the short day.
    QTest::mouseClick(card.dayNavigator()->previousButton(), Qt::LeftButton);
    QCOMPARE(card.state().selectedDate.value(), QDateTime(QDate(2024, 3, 30), QTime(23, 30)));
    QTRY_VERIFY(!card.state().isLoading.value());
    // The clock and the session token are put back for anything that runs after.
    Clock::reset();
    setSessionToken({});
}

CORVANA_QTEST_MAIN(test_recent_cards_dst, TestRecentCardsDst)
#include "test_recent_cards_dst.moc"

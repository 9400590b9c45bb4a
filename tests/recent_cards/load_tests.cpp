/*
 * Drives the recent-day cards of the dashboard through their loading paths against a running test
 * service: records written by another user arrive over the push channel, a proxy holds answers
 * back and releases them out of order, and the service is cut off or restarted in the middle of a
 * load. Each test picks a day with showDay and seeds an employee and records through the fixture.
 * It then waits on the card states (entries, isLoading) and on the page its list area shows. The
 * fixture's recorder is cleared just before the step under test, so its request log holds only
 * what that step sent. The proxy's held answers are released by index to choose the order in which
 * they arrive.
 */
#include "test_recent_cards.h"

#include <algorithm>
#include <optional>

#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_transactions_widget.h"
#include "delaying_proxy.h"
#include "english_tables.h"
#include "records/ledger_model.h"
#include "request_recorder.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/no_data.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QDir>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

void TestRecentCards::pushesReachTheirDayOnly_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("card"); // the card that shows the record: "tallet", "transactions" or none

    // Only records dated on the shown day reach a card: a payment goes to the transactions card
    // and a timesheet entry to the tallet card. A null card column means the record must show on
    // neither card.
    QTest::newRow("a payment of another day") << "payment 30 days before" << QString();
    QTest::newRow("a timesheet entry of another day") << "entry the next day" << QString();
    QTest::newRow("a timesheet entry of the day") << "entry"
                                                  << "tallet";
    QTest::newRow("a payment of the day") << "payment"
                                          << "transactions";
    // Rewriting the kept entry onto the next day must also take it off the tallet card, which the
    // kept assertion below checks.
    QTest::newRow("a timesheet entry moved to another day") << "entry moved away" << QString();
}

// Another user's writes reach the card of their day at once and load nothing: neither the day cards
// nor the yearly charts (which take the records of their year the same way) send a request.
void TestRecentCards::pushesReachTheirDayOnly()
{
    QFETCH(QString, write);
    QFETCH(QString, card);
    const QDate day(2024, 4, 20);
    showDay(day);
    const QString employee = addEmployee("deniz ak");
    QVERIFY(waitForEmployee(employee));
    // The kept entry is awaited before the recorder is cleared, so the first day load's requests
    // are out of the log and any request seen later comes from the write.
    const QString kept = addTallet(employee, at(day, 7), {{"value", 1}});
    QVERIFY(waitUntil([&] { return entryIds(talletCard()->state()).contains(kept); }));
    m_fixture->recorder().clear();

    QString id;
    if (write.startsWith(u"payment")) {
        // Only the row named exactly "payment" lands on the shown day; the other payment row is
        // dated 30 days earlier.
        const QDate when = write == u"payment" ? day : day.addDays(-30);
        id = m_fixture
                 ->write("ledger",
                         {{"_from", "accounts/main"}, {"_to", employee}, {"value", 2}, {"currency", "TRY"}},
                         {{"date", QJsonArray{double(at(when))}}})
                 .value("_id")
                 .toString();
    } else if (write == u"entry moved away") {
        id = kept;
        // Writes a record dated one day later that replaces the kept entry, so the card must drop
        // kept rather than gain a new id. id stays kept, so the shown-check expects it on neither
        // card.
        m_fixture->write("ledger",
                         {{"_from", employee}, {"_to", "accounts/claims"}, {"value", 3}, {"currency", "TRY"}},
                         {{"date", QJsonArray{double(at(day.addDays(1)))}}, {"replaces", QJsonArray{kept}}});
    } else {
        // Timesheet entries are written at 9 o'clock on the shown day or on the next day,
        // depending on the row.
        id = addTallet(employee, at(write == u"entry" ? day : day.addDays(1), 9), {{"value", 4}});
    }
    const auto shown = [&](const RecentDayState &state) { return entryIds(state).contains(id); };
    // Waits for both cards together, since either card could wrongly pick up the record.
    QVERIFY(waitUntil([&] {
        return shown(talletCard()->state()) == (card == u"tallet") &&
               shown(transactionsCard()->state()) == (card == u"transactions");
    }));
    // The extra wait lets a late update land before the states are checked again, so a record that
    // shows up late, or vanishes after showing, still fails.
    QTest::qWait(300);
    QCOMPARE(shown(talletCard()->state()), card == u"tallet");
    QCOMPARE(shown(transactionsCard()->state()), card == u"transactions");
    // The kept entry stays on the tallet card in every row except the one that moves it away.
    QCOMPARE(entryIds(talletCard()->state()).contains(kept), write != u"entry moved away");
    // With the recorder cleared after the first load, these empty results show that the write
    // reached the cards without any filter request.
    QCOMPARE(filters("acoount").size(), 0);
    QCOMPARE(filters("account").size(), 0);
    QCOMPARE(filters("acoount", true).size(), 0);
    // isLoading must also be false, so no load was started and left pending.
    QVERIFY(!talletCard()->state().isLoading.value());
}

// Clicks next twice while the proxy holds every collection.filter answer, then releases day B's
// answer before day A's. The card must keep B's entries and ignore A's late answer.
void TestRecentCards::lateAnswerOfAnotherDayDropped()
{
    const QDate dayA(2024, 5, 1);
    const QDate dayB(2024, 5, 2);
    const QString employee = addEmployee("ece gül");
    const QString entryA = addTallet(employee, at(dayA), {{"value", 1}});
    const QString entryB = addTallet(employee, at(dayB), {{"value", 2}});
    // Starting one day before A lets two clicks of next reach A and then B. The wait lets the
    // first load finish before holding begins.
    showDay(dayA.addDays(-1));
    QTest::qWait(800);

    RecentTalletWidget *card = talletCard();
    m_fixture->proxy().holdAction("collection.filter");
    QTest::mouseClick(card->dayNavigator()->nextButton(), Qt::LeftButton); // day A
    // heldCount confirms that each click sent its own load, so held index 0 is A's request and
    // index 1 is B's.
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    QTest::mouseClick(card->dayNavigator()->nextButton(), Qt::LeftButton); // day B
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 2);
    QCOMPARE(card->dayNavigator()->date().date(), dayB);
    // Still loading, because B's answer is held.
    QVERIFY(card->state().isLoading.value());

    // B's answer first, then A's late one, which is dropped.
    m_fixture->proxy().release(1);
    QVERIFY(waitUntil([&] { return !card->state().isLoading.value(); }));
    QCOMPARE(entryIds(card->state()), QStringList{entryB});
    // Releases A's answer after B's has been applied; the wait gives it time to be applied if the
    // card did not drop it.
    m_fixture->proxy().release(0);
    QTest::qWait(300);
    QCOMPARE(entryIds(card->state()), QStringList{entryB});
    QCOMPARE(card->dayNavigator()->date().date(), dayB);
    // Stops holding so that later filter requests pass through at once.
    m_fixture->proxy().stopHolding("collection.filter");
    Q_UNUSED(entryA);
}

// A refresh of the shown day that fails keeps its entries. A failed load of a new day clears them
// and shows the awaiting note. Once the address is restored, the empty day shows the no-data page.
void TestRecentCards::failedLoads()
{
    const QDate day(2024, 5, 10);
    const QString employee = addEmployee("ilker su");
    QVERIFY(waitForEmployee(employee));
    const QString entry = addTallet(employee, at(day), {{"value", 1}});
    showDay(day);
    QTest::qWait(800);
    RecentTalletWidget *tallet = talletCard();
    QCOMPARE(entryIds(tallet->state()), QStringList{entry});

    // The address is saved before cutOffService so that setServiceAddress can put it back below.
    const ServiceAddress address = Server::serviceAddress();
    cutOffService();
    // A failed refresh of the day shown keeps its entries.
    tallet->state().load();
    // The longer timeout gives the failing request time to finish.
    QVERIFY(waitUntil([&] { return !tallet->state().isLoading.value(); }, 10000));
    QCOMPARE(entryIds(tallet->state()), QStringList{entry});
    QCOMPARE(tallet->listArea()->currentWidget(), tallet->listArea()->listPage());

    // A failed load of another day never shows this day's entries under the new date, nor says the
    // day has none: its entries are awaited from the service.
    QTest::mouseClick(tallet->dayNavigator()->nextButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !tallet->state().isLoading.value(); }, 10000));
    // The entries are empty rather than the previous day's, and the list area shows the awaiting
    // note instead of no data.
    QVERIFY(tallet->state().entries.value().isEmpty());
    QVERIFY(tallet->listArea()->isAwaitingService());
    QCOMPARE(tallet->listArea()->awaitingNote()->text(), QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
    // The navigator still moves to the next day although that day's load failed.
    QCOMPARE(tallet->dayNavigator()->date().date(), day.addDays(1));
    Server::setServiceAddress(address);
    // The service said the day has no entries: "no data".
    tallet->state().load();
    QVERIFY(waitUntil([&] { return !tallet->state().isLoading.value(); }, 10000));
    QCOMPARE(tallet->listArea()->currentWidget(), tallet->listArea()->noData());
}

// The service stops and both cards move to a day: neither says the day has no records ("Veri Yok"),
// both say the records are awaited from the service; once the service is back the day loads by
// itself and its records fill in.
void TestRecentCards::cardsOpenedWhileTheServiceIsAway()
{
    const QuickReconnection quick;
    // The dark-mode setting is captured now and restored when the test exits, because the
    // screenshot loop below changes it.
    const auto restore = qScopeGuard([dark = settings().isDarkMode()] { settings().setIsDarkMode(dark); });
    const QDate day(2024, 5, 21);
    const QString employee = addEmployee("selin kaya", QStringLiteral("female"));
    QVERIFY(waitForEmployee(employee));
    const QString entry = addTallet(employee, at(day, 9), {{"value", 5}});
    const QString payment =
        m_fixture
            ->write("ledger",
                    {{"_from", "accounts/main"}, {"_to", employee}, {"value", 7}, {"currency", "TRY"}},
                    {{"date", QJsonArray{double(at(day, 10))}}})
            .value("_id")
            .toString();
    // Checks that the payment write returned an id before that id is awaited on the transactions
    // card.
    QVERIFY(!payment.isEmpty());
    RecentTalletWidget *tallet = talletCard();
    RecentTransactionsWidget *transactions = transactionsCard();
    const QList<RecentListArea *> areas{tallet->listArea(), transactions->listArea()};

    // The lambda runs while the service is down. It waits for the push channel to report
    // reconnecting, moves both cards to the day, then checks and photographs the awaiting state.
    m_fixture->service().restart([&] {
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        tallet->state().selectDate(QDateTime(day, QTime(12, 0)));
        transactions->state().selectDate(QDateTime(day, QTime(12, 0)));
        QVERIFY(waitUntil(
            [&] { return !tallet->state().isLoading.value() && !transactions->state().isLoading.value(); },
            10000));
        // Both list areas must show the awaiting note, visible within the home window, and not no
        // data.
        for (RecentListArea *area : areas) {
            QVERIFY(area->isAwaitingService());
            QVERIFY(area->awaitingNote()->isVisibleTo(m_fixture->home()));
            QCOMPARE(area->awaitingNote()->text(), QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
        }
        // The optional is declared inside the loop body, so the Turkish pass runs with no
        // EnglishTables object. The English pass checks the text while one exists.
        for (const bool english : {false, true}) {
            std::optional<EnglishTables> tables;
            if (english)
                tables.emplace();
            QCOMPARE(areas.first()->awaitingNote()->text(),
                     english ? QStringLiteral("Waiting for the records from the server…")
                             : QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
            // Saves one screenshot per language and theme, four in all, named with tr or en and
            // light or dark. The short wait lets the theme change repaint.
            for (const bool dark : {false, true}) {
                settings().setIsDarkMode(dark);
                QTest::qWait(100);
                QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
                QVERIFY(m_fixture->root()->grab().save(
                    QStringLiteral(CORVANA_SCREENSHOT_DIR "/recent_cards_offline_%1_%2.png")
                        .arg(english ? "en" : "tr", dark ? "dark" : "light")));
            }
        }
    });
    // After the restart the channel must reconnect and both days must load on their own, without
    // the test calling load.
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QVERIFY(waitUntil([&] { return entryIds(tallet->state()) == QStringList{entry}; }, 10000));
    QVERIFY(waitUntil([&] { return entryIds(transactions->state()).contains(payment); }, 10000));
    // Each area must leave the awaiting note and show its list page.
    for (RecentListArea *area : areas)
        QTRY_COMPARE(area->currentWidget(), area->listPage());
}

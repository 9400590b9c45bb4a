#include "test_recent_cards.h"

#include <algorithm>

#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_transactions_widget.h"
#include "delaying_proxy.h"
#include "records/ledger_model.h"
#include "request_recorder.h"
#include "server/server.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/no_data.h"

#include <QJsonArray>
#include <QTest>
#include <QToolButton>

void TestRecentCards::pushReloadsDebounced_data()
{
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("reloads");
    QTest::newRow("three writes at once") << QList<int>{0, 0} << 1;
    QTest::newRow("three writes 250 ms apart") << QList<int>{250, 250} << 1;
    QTest::newRow("two writes 1 s apart") << QList<int>{1000} << 2;
}

void TestRecentCards::pushReloadsDebounced()
{
    QFETCH(QList<int>, gaps);
    QFETCH(int, reloads);
    const QDate day(2024, 4, 20);
    showDay(day);
    const QString employee = addEmployee("deniz ak");
    QTest::qWait(800);
    m_fixture->recorder().clear();

    // Another user's writes; any ledger record counts, whatever its day or account.
    addTallet(employee, at(day, 8), {{"value", 1}});
    for (int gap : gaps) {
        QTest::qWait(gap);
        m_fixture->write("ledger",
                         {{"_from", "accounts/main"}, {"_to", employee}, {"value", 2}, {"currency", "TRY"}},
                         {{"date", QJsonArray{double(at(day.addDays(-30)))}}});
    }
    QTest::qWait(RecentTalletWidgetState::kUpdateDelayMs + 600);
    QCOMPARE(filters("acoount").size(), reloads);
    QCOMPARE(filters("account").size(), 0);
    // The yearly charts reload on the same pushes, each under its own tag.
    const QList<QJsonObject> yearly = filters("acoount", true);
    const auto cashChart = [](const QJsonObject &data) {
        return data.value("query").toString() == AnnualIncomeExpenseChartState::kQuery;
    };
    QCOMPARE(std::count_if(yearly.begin(), yearly.end(), cashChart), reloads);
    QCOMPARE(yearly.size() - std::count_if(yearly.begin(), yearly.end(), cashChart), reloads);
    QVERIFY(!talletCard()->state().isLoading.value());
}

void TestRecentCards::lateAnswerOfAnotherDayDropped()
{
    const QDate dayA(2024, 5, 1);
    const QDate dayB(2024, 5, 2);
    const QString employee = addEmployee("ece gül");
    const QString entryA = addTallet(employee, at(dayA), {{"value", 1}});
    const QString entryB = addTallet(employee, at(dayB), {{"value", 2}});
    showDay(dayA.addDays(-1));
    QTest::qWait(800);

    RecentTalletWidget *card = talletCard();
    m_fixture->proxy().holdAction("collection.filter");
    QTest::mouseClick(card->dayNavigator()->nextButton(), Qt::LeftButton); // day A
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    QTest::mouseClick(card->dayNavigator()->nextButton(), Qt::LeftButton); // day B
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 2);
    QCOMPARE(card->dayNavigator()->date().date(), dayB);
    QVERIFY(card->state().isLoading.value());

    // B's answer first, then A's late one, which is dropped.
    m_fixture->proxy().release(1);
    QVERIFY(waitUntil([&] { return !card->state().isLoading.value(); }));
    QCOMPARE(entryIds(card->state()), QStringList{entryB});
    m_fixture->proxy().release(0);
    QTest::qWait(300);
    QCOMPARE(entryIds(card->state()), QStringList{entryB});
    QCOMPARE(card->dayNavigator()->date().date(), dayB);
    m_fixture->proxy().stopHolding("collection.filter");
    Q_UNUSED(entryA);
}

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

    const ServiceAddress address = Server::serviceAddress();
    cutOffService();
    // A failed refresh of the day shown keeps its entries.
    tallet->state().load();
    QVERIFY(waitUntil([&] { return !tallet->state().isLoading.value(); }, 10000));
    QCOMPARE(entryIds(tallet->state()), QStringList{entry});
    QCOMPARE(tallet->listArea()->currentWidget(), tallet->listArea()->listPage());

    // A failed load of another day never shows this day's entries under the new date.
    QTest::mouseClick(tallet->dayNavigator()->nextButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !tallet->state().isLoading.value(); }, 10000));
    QVERIFY(tallet->state().entries.value().isEmpty());
    QCOMPARE(tallet->listArea()->currentWidget(), tallet->listArea()->noData());
    QCOMPARE(tallet->dayNavigator()->date().date(), day.addDays(1));
    Server::setServiceAddress(address);
}

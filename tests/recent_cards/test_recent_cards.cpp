/*
 * Sets up one signed-in dashboard for the whole TestRecentCards run and gives its test slots
 * shared helpers. The helpers find the two recent cards under the home widget, move both cards to
 * a day and wait for their loads, write employees and timesheet entries through the fixture, and
 * pick recorded filter requests apart. initTestCase must run first, since every helper goes
 * through m_fixture. init empties the request recorder before each test, and cleanup undoes roles,
 * debounced work, selection and open windows after it, so each test sees only its own requests and
 * starts from a quiet home screen.
 */
#include "test_recent_cards.h"

#include "app/home/home_screen.h"
#include "dashboard/card_area.h"
#include "dashboard/dashboard_cards.h"
#include "dashboard/recent_day_state.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_transactions_widget.h"
#include "delaying_proxy.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "request_recorder.h"
#include "shell/home/home.h"
#include "shell/home/page_area.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QTest>

qint64 at(const QDate &day, int hour, int minute)
{
    // A QDateTime built from a date and a time alone is in local time, so the same day and hour
    // give different epoch milliseconds under different system zones.
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}

QStringList entryIds(const RecentDayState &state)
{
    QStringList ids;
    for (const auto &entry : state.entries.value())
        ids.append(entry->id.toString());
    return ids;
}

void TestRecentCards::initTestCase()
{
    m_fixture = std::make_unique<DashboardFixture>();
    // The sign-in is recorded at noon on 15 March 2024; a failed QVERIFY in initTestCase stops
    // every test of the run.
    QVERIFY(m_fixture->signInRecordedAt(QDateTime(QDate(2024, 3, 15), QTime(12, 0))));
    QVERIFY(talletCard());
    QVERIFY(transactionsCard());
    // Tests begin only once neither card is still loading.
    QVERIFY(waitUntil([this] {
        return !talletCard()->state().isLoading.value() && !transactionsCard()->state().isLoading.value();
    }));
}

void TestRecentCards::cleanupTestCase()
{
    m_fixture.reset();
}

void TestRecentCards::init()
{
    // filters() scans every recorded request, so clearing here keeps one test's requests out of
    // the next test's counts.
    m_fixture->recorder().clear();
}

void TestRecentCards::cleanup()
{
    setUserRoles({});
    // Pending debounced calls are dropped so none of them fires during the next test.
    appDebouncer().cancelAll();
    talletCard()->state().cancelSelection();
    // Each MDI window a test opened is closed by its key.
    for (ResizableWindow *window : mdiController().windows())
        mdiController().closeWindow(window->key());
    // qWait keeps the event loop running for 250 ms, so the work queued by the steps above is
    // handled before the next test starts.
    QTest::qWait(250);
}

RecentTalletWidget *TestRecentCards::talletCard() const
{
    // The card is looked up on every call with findChild rather than stored; the result is null if
    // the home widget holds no such card, which initTestCase checks.
    return m_fixture->home()->findChild<RecentTalletWidget *>();
}

RecentTransactionsWidget *TestRecentCards::transactionsCard() const
{
    return m_fixture->home()->findChild<RecentTransactionsWidget *>();
}

void TestRecentCards::showDay(const QDate &day)
{
    // Noon keeps the selected moment well away from either end of the day.
    talletCard()->state().selectDate(QDateTime(day, QTime(12, 0)));
    transactionsCard()->state().selectDate(QDateTime(day, QTime(12, 0)));
    QVERIFY(waitUntil([this] {
        return !talletCard()->state().isLoading.value() && !transactionsCard()->state().isLoading.value();
    }));
}

QString TestRecentCards::addEmployee(const QString &name, const QString &gender)
{
    return m_fixture->writeId("employees", {{"name", name}, {"gender", gender}});
}

QString TestRecentCards::addTallet(const QString &employeeId, qint64 date, QJsonObject fields)
{
    // The entry goes from the employee to the claims account and carries the tallet tag; the
    // currency is set to TRY only when the caller gave none, so a test can pass its own.
    fields.insert("_from", employeeId);
    fields.insert("_to", "accounts/claims");
    fields.insert("tags", QJsonArray{"tallet"});
    if (!fields.contains("currency"))
        fields.insert("currency", "TRY");
    // The date travels in the third argument as a one-element array of double, apart from the
    // other fields.
    return m_fixture->writeId("ledger", fields, {{"date", QJsonArray{double(date)}}});
}

bool TestRecentCards::waitForEmployee(const QString &id)
{
    // Polls the program's employee list until an entry's id matches.
    return waitUntil([&id] {
        for (const auto &employee : employeeList().value()) {
            if (employee->id == id)
                return true;
        }
        return false;
    });
}

QList<QJsonObject> TestRecentCards::filters(const QString &variable, bool yearly) const
{
    // The yearly charts send the same variables over a window of a year.
    constexpr qint64 kLongestDay = 25 * 3600 * 1000;
    QList<QJsonObject> found;
    for (const RecordedRequest &request : m_fixture->recorder().requests()) {
        const QJsonObject vars = request.data.value("vars").toObject();
        // Requests without startdate or enddate give a span of 0 and count as daily. With the
        // 25-hour limit (90,000,000 ms), a 24-hour day (86,400,000 ms) and a 25-hour day both stay
        // daily, while a year's window counts as yearly.
        const qint64 span = vars.value("enddate").toInteger() - vars.value("startdate").toInteger();
        // Only collection.filter requests that carry the variable are kept, and their span must
        // fall on the asked side of the limit.
        if (request.action == QStringLiteral("collection.filter") && vars.contains(variable) &&
            (span > kLongestDay) == yearly)
            found.append(request.data);
    }
    return found;
}

CORVANA_QTEST_MAIN(test_recent_cards, TestRecentCards)

/*
 * Shares one DashboardFixture across every chart and summary test: initTestCase signs in once with
 * a fixed clock and waits until both yearly charts have finished their first load. init clears the
 * request recorder, so each test sees only its own requests, and cleanup cancels any debounced
 * work still pending. The helpers find the widgets under the home page, by type or by summary kind
 * name.
 */
#include "test_dashboard_charts.h"

#include "dashboard/annual_income_expense_chart.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/annual_work_hours_chart.h"
#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/summary_card.h"
#include "dashboard/summary_kind.h"
#include "request_recorder.h"
#include "shell/home/home.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QTest>

void TestDashboardCharts::initTestCase()
{
    m_fixture = std::make_unique<DashboardFixture>();
    // The sign-in fixes the clock the charts use for their year windows.
    QVERIFY(m_fixture->signInRecordedAt(QDateTime(QDate(2025, 6, 15), QTime(12, 0))));
    QVERIFY(hoursChart());
    QVERIFY(cashChart());
    QVERIFY(waitUntil([this] {
        return !hoursChart()->state().isLoading.value() && !cashChart()->state().isLoading.value();
    }));
}

void TestDashboardCharts::cleanupTestCase()
{
    m_fixture.reset();
}

void TestDashboardCharts::init()
{
    m_fixture->recorder().clear();
}

void TestDashboardCharts::cleanup()
{
    // Cancels debounced work so that nothing armed in one test fires during the next.
    appDebouncer().cancelAll();
}

AnnualWorkHoursChart *TestDashboardCharts::hoursChart() const
{
    return m_fixture->home()->findChild<AnnualWorkHoursChart *>();
}

AnnualIncomeExpenseChart *TestDashboardCharts::cashChart() const
{
    return m_fixture->home()->findChild<AnnualIncomeExpenseChart *>();
}

// Returns the first card whose kind name matches, or nullptr when none does.
SummaryCard *TestDashboardCharts::summaryCard(const QString &name) const
{
    for (SummaryCard *card : m_fixture->home()->findChildren<SummaryCard *>()) {
        if (card->kind().name == name)
            return card;
    }
    return nullptr;
}

QList<QJsonObject> TestDashboardCharts::yearFilters(const QString &query) const
{
    // One hour below 365 days, that is 31,536,000,000 - 3,600,000 = 31,532,400,000 ms, so a year's
    // window that is an hour short still counts while a day's window never does.
    constexpr qint64 kShortestYear = qint64(365) * 24 * 3600 * 1000 - 3600 * 1000;
    QList<QJsonObject> found;
    for (const RecordedRequest &request : m_fixture->recorder().requests()) {
        const QJsonObject vars = request.data.value("vars").toObject();
        if (request.action == QStringLiteral("collection.filter") &&
            request.data.value("query").toString() == query &&
            vars.value("enddate").toInteger() - vars.value("startdate").toInteger() >= kShortestYear)
            found.append(request.data);
    }
    return found;
}

CORVANA_QTEST_MAIN(test_dashboard_charts, TestDashboardCharts)

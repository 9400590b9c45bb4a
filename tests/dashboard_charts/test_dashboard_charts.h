#pragma once

#include "dashboard_fixture.h"
#include "wait_helpers.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>

class AnnualIncomeExpenseChart;
class AnnualWorkHoursChart;
class SummaryCard;

// The dashboard's two yearly charts and four summary cards of a manager signed in once against the
// real service (through a recording proxy), with the clock in June 2025.
class TestDashboardCharts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // chart_tests.cpp
    void yearWindows();
    void workHoursByMonth();
    void workHoursReadableInANarrowCard_data();
    void workHoursReadableInANarrowCard();
    void incomeExpenseSums_data();
    void incomeExpenseSums();
    void pieAmountsInsideOnlyWhereTheyFit_data();
    void pieAmountsInsideOnlyWhereTheyFit();
    void pieAmountOutsideShowsWhole_data();
    void pieAmountOutsideShowsWhole();
    void incomeExpenseChoices();
    void accountPickerItems();
    void lateYearAnswerDropped();
    void failedLoads();
    void chartsAndSummariesFollowTheLanguage();

    // summary_tests.cpp
    void summaryFigures_data();
    void summaryFigures();
    void summaryPushesPlayTheRings();
    void summaryCurrencyIsPerCard();
    void employeeSummaryFromLedgerWrites();

private:
    AnnualWorkHoursChart *hoursChart() const;
    AnnualIncomeExpenseChart *cashChart() const;
    SummaryCard *summaryCard(const QString &name) const;

    // The "collection.filter" requests recorded with this query over a year's window (the recent
    // timesheet card sends the work-hours chart's query over a day).
    QList<QJsonObject> yearFilters(const QString &query) const;

    std::unique_ptr<DashboardFixture> m_fixture;
};

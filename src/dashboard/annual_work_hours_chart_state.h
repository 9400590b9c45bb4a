#pragma once

#include "dashboard/year_ledger_state.h"

#include <QList>

// One month of the yearly work-hours chart: its abbreviated name and its weighted hours.
struct ChartData
{
    QString month;
    double normalHours = 0;
    double overtimeHours = 0;
};

// The state of the yearly work-hours chart: the year's timesheet entries (the records booked to the
// claims account) and their weighted hours by local month.
class AnnualWorkHoursChartState : public YearLedgerState
{
    Q_OBJECT
public:
    static const QString kQuery;
    static const QString kClaimsAccount;

    explicit AnnualWorkHoursChartState(QObject *parent = nullptr);

    // The twelve months of the current entries, January first, with the months' names ("MMM") in
    // the settings' language. Nothing is rounded.
    QList<ChartData> getMonthlyWorkHours() const;

    // The weighted normal and overtime hours of `entries` by local month (index 0 is January);
    // `year` is the year the entries are expected in, which only makes the month look-up quick.
    // An unreadable time adds 0 hours and is logged.
    struct MonthlySums
    {
        double normal[12] = {};
        double overtime[12] = {};
    };
    static MonthlySums monthlySums(const QList<std::shared_ptr<LedgerModel>> &entries, int year);

protected:
    QJsonObject choiceVars() const override;
    bool takes(const LedgerModel &record) const override;
};

#pragma once

#include "dashboard/year_ledger_state.h"

#include <QList>

#include <array>
#include <optional>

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
    // An unreadable time adds 0 hours and is logged. Each entry's hours are counted in whole
    // milliseconds of an hour (exact for times in minutes), so that the sums are the same in any
    // order and a push can move them by its own records.
    struct MonthlySums
    {
        double normal[12] = {};
        double overtime[12] = {};
    };
    static MonthlySums monthlySums(const QList<std::shared_ptr<LedgerModel>> &entries, int year);

protected:
    QJsonObject choiceVars() const override;
    bool takes(const LedgerModel &record) const override;
    void entriesReset() override;
    void entriesChanged(const Records &left, const Records &joined) override;

private:
    // The sums in whole units (milliseconds of an hour).
    struct Units
    {
        qint64 normal[12] = {};
        qint64 overtime[12] = {};

        void count(const LedgerModel &entry, const std::array<qint64, 13> &bounds, int sign);
        MonthlySums hours() const;
    };
    static std::array<qint64, 13> monthBounds(int year);

    // The sums of the entries, kept by what each push changes; none until asked for.
    mutable std::optional<Units> m_units;
};

#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "utils/observable.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

class QObject;

// What the statement dialog asks its owner for: the employee's records of the period in one currency.
struct StatementQuery
{
    QDateTime startDate; // the first moment of the period
    QDateTime endDate;   // the first moment after the period
    QString currency;
    std::function<void(bool loading)> setLoading;
};

// The records, or nothing after a failed query (which the request layer has reported).
using StatementRecords = std::optional<QList<LedgerModel>>;
// Runs the query for `context` and calls `done` once, unless `context` is gone by then.
using StatementFetch = std::function<void(QObject *context, const StatementQuery &query,
                                          std::function<void(StatementRecords)> done)>;

// The choices of the statement dialog: the period's first and last day, the currency and the busy
// flag. The period covers its last day whole: the query's end is the next day's midnight.
class EmployeeStatementDialogState
{
public:
    // Starts on the current month (by the program's clock) and on the employee's currency.
    explicit EmployeeStatementDialogState(const EmployeeModel &employee);

    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }
    const QString &selectedCurrency() const { return m_selectedCurrency; }

    void setStartDate(const QDate &day);
    void setEndDate(const QDate &day);
    void setSelectedCurrency(const QString &code) { m_selectedCurrency = code; }

    // The days each picker offers: the start from 1 January 2000 to the end day, the end from the
    // start day to 1 January of the year after the dialog opened.
    QDate firstStartDay() const { return QDate(2000, 1, 1); }
    QDate lastStartDay() const { return m_endDate; }
    QDate firstEndDay() const { return m_startDate; }
    QDate lastEndDay() const { return QDate(m_openedOn.year() + 1, 1, 1); }

    // The query of the chosen period and currency (without `setLoading`).
    StatementQuery query() const;
    // "1 Mart 2024 - 31 Mart 2024 (TRY)" in the settings' language, each word of the dates with a
    // capital first letter ("1 Décembre 2026"), the currency code as stored.
    QString periodText() const;

    Observable<bool> busy{false};

private:
    QDate m_openedOn;
    QDate m_startDate;
    QDate m_endDate;
    QString m_selectedCurrency;
};

#pragma once

#include "records/balance_sign.h"
#include "records/currency_rates.h"
#include "records/money.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

// The figures of a summary card in one currency: how many counted records are active and how many
// passive (archived), and the sums of their balances, each balance with the sign its own page shows
// (an employee's advance is negative here as on the employee's page).
struct SummaryFigures
{
    Money total;
    int activeCount = 0;
    int passiveCount = 0;
    Money activeTotal;
    Money passiveTotal;

    bool operator==(const SummaryFigures &) const = default;

    // Adds one record's shown balance in the currency (0 without a balance) to its group and the total.
    void add(BalanceKind kind, const std::optional<CurrencyRates> &balance, bool archived,
             const QString &currency)
    {
        const Money amount = BalanceSign::shown(kind, balance, currency);
        (archived ? passiveCount : activeCount) += 1;
        (archived ? passiveTotal : activeTotal) += amount;
        total += amount;
    }

    // The figures of the records of `list` for which `counted` holds, in list order.
    template<typename Record, typename Counted>
    static SummaryFigures of(const QList<std::shared_ptr<Record>> &list, BalanceKind kind,
                             const QString &currency, Counted counted)
    {
        SummaryFigures figures;
        for (const std::shared_ptr<Record> &record : list) {
            if (counted(*record))
                figures.add(kind, record->balance, record->archived == true, currency);
        }
        return figures;
    }

    // The text of an amount with its sign and the currency's symbol ("₺1,500.00", "-₺2,000.00").
    static QString amountText(Money amount, const QString &currency);
    // Green above 0, red below 0, the body text colour at 0.
    static QColor balanceColor(Money value);
};

#pragma once

#include "records/currency_rates.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

// The figures of a summary card in one currency: how many counted records are active and how many
// passive (archived), and the sums of their balances.
struct SummaryFigures
{
    double total = 0;
    int activeCount = 0;
    int passiveCount = 0;
    double activeTotal = 0;
    double passiveTotal = 0;

    bool operator==(const SummaryFigures &) const = default;

    // Adds one record's balance in the currency (0 without a balance) to its group and the total.
    void add(const std::optional<CurrencyRates> &balance, bool archived, const QString &currency)
    {
        const double amount = balance ? balance->getValueForCurrency(currency) : 0.0;
        (archived ? passiveCount : activeCount) += 1;
        (archived ? passiveTotal : activeTotal) += amount;
        total += amount;
    }

    // The figures of the records of `list` for which `counted` holds, in list order.
    template<typename Record, typename Counted>
    static SummaryFigures of(const QList<std::shared_ptr<Record>> &list, const QString &currency,
                             Counted counted)
    {
        SummaryFigures figures;
        for (const std::shared_ptr<Record> &record : list) {
            if (counted(*record))
                figures.add(record->balance, record->archived == true, currency);
        }
        return figures;
    }

    // The text of an amount: its magnitude with the currency's symbol ("₺1,500.00").
    static QString amountText(double amount, const QString &currency);
    // Green above 0, red below 0, the body text colour at 0.
    static QColor balanceColor(double value);
};

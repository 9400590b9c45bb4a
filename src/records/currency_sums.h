#pragma once

#include "records/money.h"

#include <QList>
#include <QString>

#include <utility>

// Sums of money kept apart by currency: amounts of different currencies are never added together.
// A currency "has entries" once something was added in it, even when its sum is zero again.
class CurrencySums
{
public:
    using Line = std::pair<QString, Money>; // currency code, sum

    void add(const QString &currency, Money amount);
    CurrencySums &operator+=(const CurrencySums &other);
    // The sum of a currency; zero when it has no entries.
    Money of(const QString &currency) const;
    bool has(const QString &currency) const;
    bool isEmpty() const { return m_lines.isEmpty(); }

    // The currencies with entries: those of the fixed table in its display order (TRY, USD, EUR,
    // PLN, AZN), then any other code in the order first met.
    QStringList currencies() const;
    // What a card shows: `headline` first (its sum, zero without entries), then every other currency
    // with entries, in the order of `currencies`.
    QList<Line> lines(const QString &headline) const;

    bool operator==(const CurrencySums &other) const;

private:
    QList<Line> m_lines; // in the order of `currencies`
};

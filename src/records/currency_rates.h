#pragma once

#include "records/money.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One amount for each of the five currencies. The amounts are independent: they are never
// converted into each other or added together. Built with designated initialisers, e.g.
// CurrencyRates{.usdAmount = 12.0}; amounts not given stay empty.
struct CurrencyRates
{
    std::optional<double> tryAmount{};
    std::optional<double> aznAmount{};
    std::optional<double> plnAmount{};
    std::optional<double> usdAmount{};
    std::optional<double> eurAmount{};

    bool operator==(const CurrencyRates &) const = default;

    // All five amounts 0.0: what the records hold where a balance is missing.
    static CurrencyRates zero();

    // The codes in the order of the JSON form: TRY, AZN, PLN, USD, EUR.
    static const QStringList &jsonOrder();

    // Absent or null amounts read as 0.0; numbers and numeric texts ("1.5") are accepted.
    static CurrencyRates fromJson(const QJsonObject &json);
    // Exactly the five codes; an amount never set is written as null.
    QJsonObject toJson() const;

    // The amount of the currency whose code matches exactly ("try" matches nothing); 0 for an
    // empty amount or an unknown code.
    double getValueForCurrency(const QString &code) const;
    // The same amount as money, exact to 1/10,000: what every sum and every shown figure reads.
    Money moneyFor(const QString &code) const { return Money::fromDouble(getValueForCurrency(code)); }
    // Sets the amount of the currency whose code matches exactly; other codes change nothing.
    void setValueForCurrency(const QString &code, double value);
    // The symbol of a code in any letter case; "" for an unknown code.
    static QString getSymbol(const QString &code);
};

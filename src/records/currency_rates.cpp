/*
 * Reads and writes the five per-currency amounts through one table that pairs each JSON code with
 * a pointer to its member. JSON reading, writing and lookup by code all follow that table. Its
 * order is TRY, AZN, PLN, USD, EUR, which is not the display order of supportedCurrencies.
 */
#include "currency_rates.h"

#include "currency_info.h"
#include "json_reader.h"
#include "json_writer.h"

#include <array>
#include <utility>

namespace {

using Amount = std::optional<double> CurrencyRates::*;

// JSON order of the codes with the member holding each amount.
const std::array<std::pair<const char *, Amount>, 5> &amountMembers()
{
    // Adding a currency here extends the JSON form and the code lookups together. The array size
    // must match the number of entries.
    static const std::array<std::pair<const char *, Amount>, 5> members{{
        {"TRY", &CurrencyRates::tryAmount},
        {"AZN", &CurrencyRates::aznAmount},
        {"PLN", &CurrencyRates::plnAmount},
        {"USD", &CurrencyRates::usdAmount},
        {"EUR", &CurrencyRates::eurAmount},
    }};
    return members;
}

// The member of a code in exact spelling, or nullptr.
Amount amountMember(const QString &code)
{
    // The match is exact, so "usd" finds no member.
    for (const auto &[amountCode, amount] : amountMembers()) {
        if (code == QLatin1String(amountCode))
            return amount;
    }
    return nullptr;
}

} // namespace

CurrencyRates CurrencyRates::zero()
{
    return {0.0, 0.0, 0.0, 0.0, 0.0};
}

const QStringList &CurrencyRates::jsonOrder()
{
    // The list is built once from the table, so it always follows the same order.
    static const QStringList order = [] {
        QStringList codes;
        for (const auto &[code, amount] : amountMembers())
            codes.append(QString::fromLatin1(code));
        return codes;
    }();
    return order;
}

CurrencyRates CurrencyRates::fromJson(const QJsonObject &json)
{
    const JsonReader reader(json, "CurrencyRates");
    CurrencyRates rates;
    // After reading, every amount is set, with 0.0 for a missing or null amount.
    for (const auto &[code, amount] : amountMembers())
        rates.*amount = reader.numericText(code).value_or(0.0);
    return rates;
}

QJsonObject CurrencyRates::toJson() const
{
    QJsonObject json;
    for (const auto &[code, amount] : amountMembers())
        json.insert(QLatin1String(code), JsonWriter::toJsonValue(this->*amount));
    return json;
}

double CurrencyRates::getValueForCurrency(const QString &code) const
{
    const Amount amount = amountMember(code);
    // For example, "usd" finds no member and gives 0.0, and an empty USD amount also gives 0.0.
    return amount ? (this->*amount).value_or(0.0) : 0.0;
}

void CurrencyRates::setValueForCurrency(const QString &code, double value)
{
    // An unknown code changes nothing and raises no error.
    if (const Amount amount = amountMember(code))
        this->*amount = value;
}

QString CurrencyRates::getSymbol(const QString &code)
{
    // Upper-casing means "usd" finds "$" here, while getValueForCurrency("usd") gives 0.
    const CurrencyInfo *currency = findCurrency(code.toUpper());
    return currency ? currency->symbol : QString();
}

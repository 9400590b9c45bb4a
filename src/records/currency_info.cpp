/*
 * Holds the fixed table of supported currencies and finds one by its exact code.
 */
#include "currency_info.h"

#include <algorithm>

const QList<CurrencyInfo> &supportedCurrencies()
{
    // The table is built once, on the first call, and lives until the program exits.
    static const QList<CurrencyInfo> currencies{
        {QStringLiteral("TRY"), QStringLiteral("₺")},   {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("EUR"), QStringLiteral("€")},   {QStringLiteral("PLN"), QStringLiteral("zł")},
        {QStringLiteral("AZN"), QStringLiteral("₼")},
    };
    return currencies;
}

const CurrencyInfo *findCurrency(const QString &code)
{
    const auto &currencies = supportedCurrencies();
    const auto found = std::find_if(currencies.begin(), currencies.end(),
                                    [&code](const CurrencyInfo &c) { return c.code == code; });
    // The returned pointer points into that lasting table. The search is linear and
    // case-sensitive.
    return found == currencies.end() ? nullptr : &*found;
}

#include "currency_info.h"

const QList<CurrencyInfo> &supportedCurrencies()
{
    static const QList<CurrencyInfo> currencies{
        {QStringLiteral("TRY"), QStringLiteral("₺")},   {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("EUR"), QStringLiteral("€")},   {QStringLiteral("PLN"), QStringLiteral("zł")},
        {QStringLiteral("AZN"), QStringLiteral("₼")},
    };
    return currencies;
}

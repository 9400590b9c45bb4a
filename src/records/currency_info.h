#pragma once

#include <QList>
#include <QString>

// A currency of the fixed table: its code and symbol.
struct CurrencyInfo
{
    QString code;
    QString symbol;

    bool operator==(const CurrencyInfo &) const = default;

    // The currency of every record that names none.
    static QString defaultCode() { return QStringLiteral("TRY"); }
};

// The five currencies in display order (TRY, USD, EUR, PLN, AZN): the order of every currency
// picker, filter and formatter.
const QList<CurrencyInfo> &supportedCurrencies();

// The currency whose code matches exactly, or nullptr.
const CurrencyInfo *findCurrency(const QString &code);

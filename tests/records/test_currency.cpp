/*
 * Data-driven tests of CurrencyRates: reading and setting an amount by currency code, the symbol
 * of a code, the two orders in which currencies appear, and how unset amounts come through JSON.
 * The rows show that amount lookups by code are case-sensitive while symbol lookups are not.
 */
#include "test_records.h"

#include "records/currency_info.h"
#include "records/currency_rates.h"

#include <QJsonObject>
#include <QtTest>

void TestRecords::currencyValue_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("expected");

    // The rates in currencyValue set only AZN and USD, so TRY reads 0, and so do unknown, empty
    // and lower-case codes.
    QTest::newRow("TRY empty") << "TRY" << 0.0;
    QTest::newRow("USD") << "USD" << 12.5;
    QTest::newRow("AZN") << "AZN" << -3.0;
    QTest::newRow("lower case") << "usd" << 0.0;
    QTest::newRow("unknown") << "GBP" << 0.0;
    QTest::newRow("empty code") << "" << 0.0;
}

void TestRecords::currencyValue()
{
    QFETCH(QString, code);
    QFETCH(double, expected);
    // Designated initializers must follow declaration order, so aznAmount is declared before
    // usdAmount.
    const CurrencyRates rates{.aznAmount = -3.0, .usdAmount = 12.5};
    QCOMPARE(rates.getValueForCurrency(code), expected);
}

void TestRecords::setCurrencyValue_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expectedJson");

    // Starting from TRY 1, only the named amount becomes 5; the rest stay null because they were
    // never set.
    QTest::newRow("USD") << "USD"
                         << R"({"TRY":1,"AZN":null,"PLN":null,"USD":5,"EUR":null})";
    QTest::newRow("EUR") << "EUR"
                         << R"({"TRY":1,"AZN":null,"PLN":null,"USD":null,"EUR":5})";
    // A lower-case or unknown code changes nothing.
    QTest::newRow("lower case") << "usd"
                                << R"({"TRY":1,"AZN":null,"PLN":null,"USD":null,"EUR":null})";
    QTest::newRow("unknown") << "GBP"
                             << R"({"TRY":1,"AZN":null,"PLN":null,"USD":null,"EUR":null})";
}

void TestRecords::setCurrencyValue()
{
    QFETCH(QString, code);
    QFETCH(QString, expectedJson);
    CurrencyRates rates{.tryAmount = 1.0};
    rates.setValueForCurrency(code, 5.0);
    // The expected text is parsed so that JSON objects are compared, where the key order of the
    // text does not matter.
    QCOMPARE(rates.toJson(), QJsonDocument::fromJson(expectedJson.toUtf8()).object());
}

void TestRecords::currencySymbol_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("symbol");

    QTest::newRow("TRY") << "TRY"
                         << "₺";
    QTest::newRow("AZN") << "AZN"
                         << "₼";
    // Symbols match a code in any letter case: pln and Usd both find theirs.
    QTest::newRow("pln lower case") << "pln"
                                    << "zł";
    QTest::newRow("Usd mixed case") << "Usd"
                                    << "$";
    QTest::newRow("EUR") << "EUR"
                         << "€";
    // Unknown and empty codes give an empty symbol.
    QTest::newRow("unknown") << "GBP"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRecords::currencySymbol()
{
    QFETCH(QString, code);
    QFETCH(QString, symbol);
    QCOMPARE(CurrencyRates::getSymbol(code), symbol);
}

// The display order of the currency table differs from the key order of the amounts' JSON form.
void TestRecords::currencyOrders()
{
    QStringList displayOrder;
    for (const CurrencyInfo &currency : supportedCurrencies()) {
        displayOrder.append(currency.code);
        // Each supported currency's own symbol must match getSymbol, which ties the two tables
        // together.
        QCOMPARE(CurrencyRates::getSymbol(currency.code), currency.symbol);
    }
    QCOMPARE(displayOrder, QStringList({"TRY", "USD", "EUR", "PLN", "AZN"}));
    QCOMPARE(CurrencyRates::jsonOrder(), QStringList({"TRY", "AZN", "PLN", "USD", "EUR"}));
    QCOMPARE(CurrencyInfo::defaultCode(), "TRY");
}

// Amounts never set are written as null, while fromJson fills them with 0.
void TestRecords::partlySetAmounts()
{
    const CurrencyRates onlyTry{.tryAmount = 100.0};
    const QJsonObject json = onlyTry.toJson();
    QCOMPARE(json.value("TRY"), QJsonValue(100.0));
    for (const char *code : {"AZN", "PLN", "USD", "EUR"})
        QVERIFY2(json.value(QLatin1String(code)).isNull(), code);
    // Reading the JSON back gives TRY 100 and 0 for each null.
    QCOMPARE(CurrencyRates::fromJson(json), (CurrencyRates{100.0, 0.0, 0.0, 0.0, 0.0}));
}

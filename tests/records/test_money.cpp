#include "test_records.h"

#include "records/balance_sign.h"
#include "records/currency_sums.h"
#include "records/money.h"
#include "utils/amount_text.h"

#include <QJsonValue>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();

} // namespace

void TestRecords::moneyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain"); // "none": not a decimal text; "NaN": too large

    QTest::newRow("whole") << "1250"
                           << "1250";
    QTest::newRow("decimals") << "1250.50"
                              << "1250.5";
    QTest::newRow("four decimals") << "0.0001"
                                   << "0.0001";
    QTest::newRow("fifth decimal 5 rounds up") << "0.00005"
                                               << "0.0001";
    QTest::newRow("fifth decimal 4 rounds down") << "0.00004999"
                                                 << "0";
    QTest::newRow("half away from zero below 0") << "-2.00005"
                                                 << "-2.0001";
    QTest::newRow("leading point") << ".5"
                                   << "0.5";
    QTest::newRow("trailing point") << "12."
                                    << "12";
    QTest::newRow("plus sign") << "+3"
                               << "3";
    QTest::newRow("comma") << "1,5"
                           << "none";
    QTest::newRow("two points") << "1.2.3"
                                << "none";
    QTest::newRow("exponent") << "1e5"
                              << "none";
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("only a point") << "."
                                  << "none";
    QTest::newRow("beyond the units") << "922337203685478"
                                      << "NaN";
}

void TestRecords::moneyFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const std::optional<Money> money = Money::fromDecimalText(text);
    if (plain == QLatin1String("none")) {
        QVERIFY(!money);
        return;
    }
    QVERIFY(money);
    QCOMPARE(money->toPlainText(), plain);
}

void TestRecords::moneyFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");

    QTest::newRow("0.1") << 0.1 << "0.1";
    // 249.975 is stored just below 249.975; read as the decimal a reader sees.
    QTest::newRow("249.975") << 249.975 << "249.975";
    QTest::newRow("a sum of doubles") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative") << -1749.825 << "-1749.825";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("not a number") << std::nan("") << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "NaN";
    QTest::newRow("too large") << 1e300 << "NaN";
    // A fifth decimal decides on the decimal text: below half a unit, at half a unit, above it.
    QTest::newRow("fifth decimal below half") << 1.23451 << "1.2345";
    QTest::newRow("fifth decimal half") << 1.23455 << "1.2346";
    QTest::newRow("half a unit below 0") << -0.00005 << "-0.0001";
    QTest::newRow("fifth decimal above half") << 1.23456 << "1.2346";
    QTest::newRow("large with cents") << 98765432.1 << "98765432.1";
    QTest::newRow("beyond 2^40 units") << 123456789012.3456 << "123456789012.3456";
}

void TestRecords::moneyFromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    const Money money = Money::fromDouble(value);
    QCOMPARE(money.toPlainText(), plain);
    QCOMPARE(Money::fromJson(QJsonValue(value)).toPlainText(), plain);
    // Back to the double nearest the decimal: the same double for one written with four decimals.
    if (money.isValid())
        QCOMPARE(money.toDouble(), plain.toDouble());
}

void TestRecords::moneyRounding_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cents");

    QTest::newRow("half a cent up") << "249.975"
                                    << "249.98";
    QTest::newRow("half a cent away from zero") << "-249.975"
                                                << "-249.98";
    QTest::newRow("below half") << "0.0049"
                                << "0";
    QTest::newRow("exact") << "12.5"
                           << "12.5";
    QTest::newRow("carry") << "9.995"
                           << "10";
}

void TestRecords::moneyRounding()
{
    QFETCH(QString, amount);
    QFETCH(QString, cents);
    QCOMPARE(Money::fromDecimalText(amount)->roundedToCents().toPlainText(), cents);
}

void TestRecords::moneyArithmetic()
{
    // A thousand tenths are exactly one hundred; as doubles they are not.
    Money sum;
    double doubles = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Money::fromDouble(0.1);
        doubles += 0.1;
    }
    QCOMPARE(sum, Money::fromUnits(100 * Money::UnitsPerWhole));
    QVERIFY(doubles != 100.0);

    // Products and shares rounded once, half away from zero.
    const Money rate = *Money::fromDecimalText(QStringLiteral("33.33"));
    QCOMPARE(rate.times(7.5, Money::UnitsPerCent).toPlainText(), QStringLiteral("249.98"));
    QCOMPARE(rate.times(7.5).toPlainText(), QStringLiteral("249.975"));
    QCOMPARE(rate.scaled(450, 60, Money::UnitsPerCent).toPlainText(), QStringLiteral("249.98"));
    QCOMPARE(Money::fromDouble(1000).percent(18.5).toPlainText(), QStringLiteral("185"));
    QCOMPARE(Money::fromDouble(0.05).percent(10, Money::UnitsPerCent).toPlainText(), QStringLiteral("0.01"));
    QVERIFY(!rate.times(std::nan("")).isValid());

    // An overflow is no figure, and stays none in every later sum.
    const Money largest = Money::fromUnits(kMaxUnits);
    QVERIFY(!(largest + Money::fromUnits(1)).isValid());
    QVERIFY(!(Money() - largest - Money::fromUnits(2)).isValid());
    QVERIFY(!(Money::invalid() + Money()).isValid());
    QVERIFY(!(Money::fromDouble(1) - Money::invalid()).isValid());
    QVERIFY(!largest.times(2).isValid());
    QCOMPARE((largest - Money::fromUnits(1)).units(), kMaxUnits - 1);
    QVERIFY(Money::invalid().toJson().isNull());
    QCOMPARE(Money::fromDouble(1250.5).toJson(), QJsonValue(1250.5));
}

void TestRecords::currencySums()
{
    CurrencySums sums;
    QVERIFY(sums.isEmpty());
    QCOMPARE(sums.lines(QStringLiteral("EUR")), (QList<CurrencySums::Line>{{"EUR", Money()}}));

    sums.add(QStringLiteral("EUR"), Money::fromDouble(150));
    sums.add(QStringLiteral("XYZ"), Money::fromDouble(1));
    sums.add(QStringLiteral("TRY"), Money::fromDouble(12437.5));
    sums.add(QStringLiteral("AZN"), Money::fromDouble(2));
    sums.add(QStringLiteral("AZN"), Money::fromDouble(-2));
    sums.add(QStringLiteral("EUR"), Money::fromDouble(0.25));
    // Display order, codes outside the table last; a currency summing to 0 still has entries.
    QCOMPARE(sums.currencies(), (QStringList{"TRY", "EUR", "AZN", "XYZ"}));
    QCOMPARE(sums.of(QStringLiteral("EUR")), Money::fromDouble(150.25));
    QCOMPARE(sums.of(QStringLiteral("USD")), Money());
    QVERIFY(sums.has(QStringLiteral("AZN")) && !sums.has(QStringLiteral("USD")));
    // The headline first, then the others in their order.
    QCOMPARE(sums.lines(QStringLiteral("EUR")),
             (QList<CurrencySums::Line>{{"EUR", Money::fromDouble(150.25)},
                                        {"TRY", Money::fromDouble(12437.5)},
                                        {"AZN", Money()},
                                        {"XYZ", Money::fromDouble(1)}}));
    QCOMPARE(sums.lines(QStringLiteral("USD")).size(), 5);

    CurrencySums more;
    more.add(QStringLiteral("USD"), Money::fromDouble(3));
    more += sums;
    QCOMPARE(more.currencies(), (QStringList{"TRY", "USD", "EUR", "AZN", "XYZ"}));
}

void TestRecords::balanceSigns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");

    QTest::newRow("account as stored") << int(BalanceKind::Account) << 52599.25 << 52599.25;
    QTest::newRow("employee advance") << int(BalanceKind::Employee) << 2000.0 << -2000.0;
    QTest::newRow("employee owed") << int(BalanceKind::Employee) << -1749.83 << 1749.83;
    QTest::newRow("project as stored") << int(BalanceKind::Project) << -300.0 << -300.0;
    QTest::newRow("contractor as stored") << int(BalanceKind::Contractor) << 75.5 << 75.5;
    QTest::newRow("link as stored") << int(BalanceKind::ProjectContractorLink) << -10.0 << -10.0;
}

void TestRecords::balanceSigns()
{
    QFETCH(int, kind);
    QFETCH(double, stored);
    QFETCH(double, shown);
    const CurrencyRates balance{.eurAmount = stored};
    QCOMPARE(BalanceSign::shown(BalanceKind(kind), balance, QStringLiteral("EUR")), Money::fromDouble(shown));
    QCOMPARE(BalanceSign::shown(BalanceKind(kind), std::nullopt, QStringLiteral("EUR")), Money());
}

void TestRecords::readAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount"); // "refused", "empty", or the plain decimal understood

    QTest::newRow("Turkish decimals") << "1250,50"
                                      << "1250.5";
    QTest::newRow("Turkish thousands and decimals") << "1.250,50"
                                                    << "1250.5";
    QTest::newRow("English thousands and decimals") << "1,250.50"
                                                    << "1250.5";
    QTest::newRow("point decimals") << "1250.5"
                                    << "1250.5";
    QTest::newRow("thousands only, point") << "1.250"
                                           << "1250";
    QTest::newRow("thousands only, comma") << "1,250"
                                           << "1250";
    QTest::newRow("millions") << "1.250.000"
                              << "1250000";
    QTest::newRow("millions and decimals") << "1.250.000,75"
                                           << "1250000.75";
    QTest::newRow("one decimal") << "7,5"
                                 << "7.5";
    QTest::newRow("leading separator") << ",5"
                                       << "0.5";
    QTest::newRow("separator last while typing") << "12,"
                                                 << "12";
    QTest::newRow("blanks") << " 1 250,50 "
                            << "1250.5";
    QTest::newRow("plain digits") << "0042"
                                  << "42";
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("only blanks") << "   "
                                 << "empty";
    QTest::newRow("one mark for thousands and decimals") << "12.345.6"
                                                         << "refused";
    QTest::newRow("four digits after the separator") << "12.3456"
                                                     << "refused";
    QTest::newRow("group of two") << "1,25,000"
                                  << "refused";
    QTest::newRow("same mark for both") << "1.250.50"
                                        << "refused";
    QTest::newRow("mixed thousands marks") << "1.250,000.50"
                                           << "refused";
    QTest::newRow("two marks in the decimals' place") << "1.2.3"
                                                      << "refused";
    QTest::newRow("long first group") << "1250.000,5"
                                      << "refused";
    QTest::newRow("separator first") << ".250.000"
                                     << "refused";
    QTest::newRow("only a separator") << ","
                                      << "refused";
    QTest::newRow("letters") << "12a"
                             << "refused";
    QTest::newRow("sign") << "-5"
                          << "refused";
    QTest::newRow("beyond what an amount holds") << "99999999999999999999"
                                                 << "refused";
}

void TestRecords::readAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, amount);
    const AmountReading reading = ::readAmount(typed);
    if (amount == QLatin1String("empty")) {
        QVERIFY(reading.isEmpty());
    } else if (amount == QLatin1String("refused")) {
        QVERIFY(reading.isRefused());
    } else {
        QVERIFY(reading.hasAmount());
        QCOMPARE(reading.amount.toPlainText(), amount);
        // What a field shows for editing reads back as the same amount.
        QCOMPARE(::readAmount(amountFieldText(reading.amount)).amount, reading.amount);
    }
}

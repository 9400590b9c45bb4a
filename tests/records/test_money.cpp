/*
 * Tests Money, a count of units in a qint64 shown with four decimals, and the code built on it.
 * Money reads decimal text, doubles and JSON numbers and rounds half away from zero. Any overflow,
 * NaN or infinity becomes an invalid value that spreads through later arithmetic and prints as
 * NaN. CurrencySums totals Money per code and lists the codes in display order, and BalanceSign
 * decides the shown sign of a stored balance. readAmount and amountFieldText read and write typed
 * amounts under the language's decimal mark.
 */
#include "test_records.h"

#include "records/balance_sign.h"
#include "records/currency_sums.h"
#include "records/money.h"
#include "utils/amount_text.h"
#include "utils/application_settings.h"

#include <QJsonValue>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The largest unit count a Money holds, used to push sums and products past it.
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
    // 0.00004999 is below half of the smallest step, 0.0001, so it rounds to 0.
    QTest::newRow("fifth decimal 4 rounds down") << "0.00004999"
                                                 << "0";
    // Halves round away from zero on both sides: -2.00005 becomes -2.0001, not -2.0000.
    QTest::newRow("half away from zero below 0") << "-2.00005"
                                                 << "-2.0001";
    QTest::newRow("leading point") << ".5"
                                   << "0.5";
    QTest::newRow("trailing point") << "12."
                                    << "12";
    QTest::newRow("plus sign") << "+3"
                               << "3";
    // Decimal text takes only a point; commas, repeated points, exponents and text with no digit
    // give no Money.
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
    // At four decimals, 922337203685478 wholes are 9223372036854780000 units, past the largest
    // qint64 (9223372036854775807). The text therefore yields a Money that exists but is invalid
    // and prints NaN.
    QTest::newRow("beyond the units") << "922337203685478"
                                      << "NaN";
}

void TestRecords::moneyFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const std::optional<Money> money = Money::fromDecimalText(text);
    // The none rows expect nullopt; the NaN rows expect a present but invalid Money, which is told
    // apart by its plain text.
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
    // 0.1 + 0.2 is the double 0.30000000000000004; read to four decimals it is 0.3.
    QTest::newRow("a sum of doubles") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative") << -1749.825 << "-1749.825";
    // Minus zero prints as 0, without a sign.
    QTest::newRow("minus zero") << -0.0 << "0";
    // NaN, infinity and a value past the unit range all give an invalid Money.
    QTest::newRow("not a number") << std::nan("") << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "NaN";
    QTest::newRow("too large") << 1e300 << "NaN";
    // A fifth decimal decides on the decimal text: below half a unit, at half a unit, above it.
    QTest::newRow("fifth decimal below half") << 1.23451 << "1.2345";
    QTest::newRow("fifth decimal half") << 1.23455 << "1.2346";
    QTest::newRow("half a unit below 0") << -0.00005 << "-0.0001";
    QTest::newRow("fifth decimal above half") << 1.23456 << "1.2346";
    QTest::newRow("large with cents") << 98765432.1 << "98765432.1";
    // About 1.23 quadrillion units, still exact to the fourth decimal.
    QTest::newRow("beyond 2^40 units") << 123456789012.3456 << "123456789012.3456";
}

void TestRecords::moneyFromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    const Money money = Money::fromDouble(value);
    QCOMPARE(money.toPlainText(), plain);
    // fromJson of a JSON number must agree with fromDouble of the same value.
    QCOMPARE(Money::fromJson(QJsonValue(value)).toPlainText(), plain);
    // Back to the double nearest the decimal: the same double for one written with four decimals.
    if (money.isValid())
        QCOMPARE(money.toDouble(), plain.toDouble());
}

void TestRecords::moneyRounding_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cents");

    // roundedToCents rounds half a cent away from zero, whatever the sign.
    QTest::newRow("half a cent up") << "249.975"
                                    << "249.98";
    QTest::newRow("half a cent away from zero") << "-249.975"
                                                << "-249.98";
    QTest::newRow("below half") << "0.0049"
                                << "0";
    QTest::newRow("exact") << "12.5"
                           << "12.5";
    // 9.995 carries into the whole: it rounds to 10.00, printed as 10 because plain text drops
    // trailing zeros.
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
    // Adding the double 0.1 a thousand times drifts away from 100, while each Money step is exact.
    double doubles = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Money::fromDouble(0.1);
        doubles += 0.1;
    }
    QCOMPARE(sum, Money::fromUnits(100 * Money::UnitsPerWhole));
    QVERIFY(doubles != 100.0);

    // Products and shares rounded once, half away from zero.
    const Money rate = *Money::fromDecimalText(QStringLiteral("33.33"));
    // 33.33 × 7.5 = 249.975; rounding to UnitsPerCent gives 249.98, while the default step keeps
    // all four decimals.
    QCOMPARE(rate.times(7.5, Money::UnitsPerCent).toPlainText(), QStringLiteral("249.98"));
    QCOMPARE(rate.times(7.5).toPlainText(), QStringLiteral("249.975"));
    // 450 / 60 = 7.5, so scaled reaches the same 249.975 and rounds it to 249.98.
    QCOMPARE(rate.scaled(450, 60, Money::UnitsPerCent).toPlainText(), QStringLiteral("249.98"));
    QCOMPARE(Money::fromDouble(1000).percent(18.5).toPlainText(), QStringLiteral("185"));
    // 10 percent of 0.05 is 0.005, half a cent, which rounds up to 0.01.
    QCOMPARE(Money::fromDouble(0.05).percent(10, Money::UnitsPerCent).toPlainText(), QStringLiteral("0.01"));
    QVERIFY(!rate.times(std::nan("")).isValid());

    // An overflow is no figure, and stays none in every later sum.
    const Money largest = Money::fromUnits(kMaxUnits);
    QVERIFY(!(largest + Money::fromUnits(1)).isValid());
    // 0 − largest is −9223372036854775807, which fits; subtracting 2 more goes below the qint64
    // minimum, −9223372036854775808.
    QVERIFY(!(Money() - largest - Money::fromUnits(2)).isValid());
    // An invalid operand on either side makes the result invalid.
    QVERIFY(!(Money::invalid() + Money()).isValid());
    QVERIFY(!(Money::fromDouble(1) - Money::invalid()).isValid());
    QVERIFY(!largest.times(2).isValid());
    // Moving away from the limit stays exact.
    QCOMPARE((largest - Money::fromUnits(1)).units(), kMaxUnits - 1);
    // An invalid Money writes JSON null; a valid one writes its number.
    QVERIFY(Money::invalid().toJson().isNull());
    QCOMPARE(Money::fromDouble(1250.5).toJson(), QJsonValue(1250.5));
}

void TestRecords::currencySums()
{
    CurrencySums sums;
    QVERIFY(sums.isEmpty());
    // An empty total still gives one line: the headline currency at zero.
    QCOMPARE(sums.lines(QStringLiteral("EUR")), (QList<CurrencySums::Line>{{"EUR", Money()}}));

    sums.add(QStringLiteral("EUR"), Money::fromDouble(150));
    sums.add(QStringLiteral("XYZ"), Money::fromDouble(1));
    sums.add(QStringLiteral("TRY"), Money::fromDouble(12437.5));
    sums.add(QStringLiteral("AZN"), Money::fromDouble(2));
    sums.add(QStringLiteral("AZN"), Money::fromDouble(-2));
    sums.add(QStringLiteral("EUR"), Money::fromDouble(0.25));
    // Display order, codes outside the table last; a currency summing to 0 still has entries.
    QCOMPARE(sums.currencies(), (QStringList{"TRY", "EUR", "AZN", "XYZ"}));
    // 150 + 0.25 = 150.25 for EUR; a currency never added reads as zero, but has() is false for
    // it.
    QCOMPARE(sums.of(QStringLiteral("EUR")), Money::fromDouble(150.25));
    QCOMPARE(sums.of(QStringLiteral("USD")), Money());
    QVERIFY(sums.has(QStringLiteral("AZN")) && !sums.has(QStringLiteral("USD")));
    // The headline first, then the others in their order.
    QCOMPARE(sums.lines(QStringLiteral("EUR")),
             (QList<CurrencySums::Line>{{"EUR", Money::fromDouble(150.25)},
                                        {"TRY", Money::fromDouble(12437.5)},
                                        {"AZN", Money()},
                                        {"XYZ", Money::fromDouble(1)}}));
    // USD was never added, yet as the headline it leads with zero, followed by the four others,
    // which makes five lines.
    QCOMPARE(sums.lines(QStringLiteral("USD")).size(), 5);

    CurrencySums more;
    more.add(QStringLiteral("USD"), Money::fromDouble(3));
    // Merging keeps display order: USD, which came from the left side, falls between TRY and EUR.
    more += sums;
    QCOMPARE(more.currencies(), (QStringList{"TRY", "USD", "EUR", "AZN", "XYZ"}));
}

void TestRecords::balanceSigns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");

    QTest::newRow("account as stored") << int(BalanceKind::Account) << 52599.25 << 52599.25;
    // Only employee balances are shown with the sign flipped: 2000 stored shows as -2000, and
    // -1749.83 shows as 1749.83. Every other kind shows as stored.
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
    // With no balance at all, the shown amount is zero whatever the kind.
    QCOMPARE(BalanceSign::shown(BalanceKind(kind), std::nullopt, QStringLiteral("EUR")), Money());
}

void TestRecords::readAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("language"); // "tr": the comma is the decimal mark, "en": the point
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount"); // "refused", "too fine", "empty", or the plain decimal understood

    // The enums go through int columns and are cast back in readAmount.
    const int money = int(AmountKind::Money);
    const int quantity = int(AmountKind::Quantity);
    // The same text read the same in both languages.
    const auto both = [](const char *name, const QString &typed, int kind, const QString &amount) {
        for (const char *language : {"tr", "en"})
            QTest::addRow("%s, %s", name, language)
                << typed << QString::fromLatin1(language) << kind << amount;
    };
    const auto row = [](const char *name, const char *language, const QString &typed, int kind,
                        const QString &amount) {
        QTest::addRow("%s, %s", name, language) << typed << QString::fromLatin1(language) << kind << amount;
    };

    // The language's decimal mark once is always the decimal mark.
    row("decimal mark before three digits", "tr", "2,500", money, "2.5");
    row("decimal mark before three digits", "en", "2.500", money, "2.5");
    row("three decimals of a quantity", "tr", "0,125", quantity, "0.125");
    row("three decimals of a quantity", "en", "0.125", quantity, "0.125");
    // Money takes at most two decimals and a quantity takes more, so 0,125 is too fine only as
    // money.
    row("three decimals of money", "tr", "0,125", money, "too fine");
    row("three decimals of money", "en", "0.125", money, "too fine");
    row("zeros first, quantity", "tr", "00,125", quantity, "0.125");
    row("decimals", "tr", "1250,50", money, "1250.5");
    row("decimals", "en", "1250.50", money, "1250.5");
    row("one decimal", "tr", "7,5", money, "7.5");
    row("leading decimal mark", "tr", ",5", money, "0.5");
    row("decimal mark last while typing", "tr", "12,", money, "12");
    // The other mark groups thousands only before groups of three, after a first group not zero.
    row("thousands", "tr", "1.250", money, "1250");
    row("thousands", "en", "1,250", money, "1250");
    row("thousands of a quantity", "tr", "2.500", quantity, "2500");
    row("millions", "tr", "1.250.000", money, "1250000");
    row("millions", "en", "1,250,000", money, "1250000");
    // Several commas cannot all be the decimal mark, so in tr they group thousands.
    row("decimal mark several times groups thousands", "tr", "1,250,000", money, "1250000");
    // The other mark before two digits cannot group thousands, so it is read as the decimal mark.
    row("other mark before two digits", "tr", "1250.50", money, "1250.5");
    row("other mark before two digits", "en", "1250,50", money, "1250.5");
    // After a zero first group the other mark cannot group thousands, so 0.125 becomes three
    // decimals: too fine for money, accepted for a quantity.
    row("other mark after a zero", "tr", "0.125", money, "too fine");
    row("other mark after a zero", "en", "0,125", money, "too fine");
    row("other mark after a zero, quantity", "tr", "0.125", quantity, "0.125");
    row("other mark after a zero, quantity", "en", "0,125", quantity, "0.125");
    row("other mark after zeros, quantity", "en", "00,125", quantity, "0.125");
    // A first group longer than three digits rules out grouping, so the other mark is the decimal
    // mark and 1250.500 reads as 1250.5.
    row("other mark after a long first group", "tr", "1250.500", money, "1250.5");
    row("four decimals of a quantity", "tr", "12.3456", quantity, "12.3456");
    row("four decimals of a quantity", "en", "12,3456", quantity, "12.3456");
    // Both marks: the last one is the decimal mark, as ever.
    both("Turkish thousands and decimals", "1.250,50", money, "1250.5");
    both("English thousands and decimals", "1,250.50", money, "1250.5");
    both("millions and decimals", "1.250.000,75", money, "1250000.75");
    both("both marks, three decimals of a quantity", "1.250,125", quantity, "1250.125");
    both("both marks, three decimals of money", "1.250,125", money, "too fine");
    both("both marks, trailing zeros", "1,250.000", money, "1250");
    // Neither mark.
    both("plain digits", "0042", money, "42");
    both("blanks", " 1 250,50 ", money, "1250.5");
    both("empty", "", money, "empty");
    both("only blanks", "   ", money, "empty");
    // More decimals than the kind takes, trailing zeros aside.
    both("five decimals of a quantity", "1,23456", quantity, "too fine");
    row("trailing zeros of a quantity", "tr", "1,250000", quantity, "1.25");
    row("three decimals of money", "tr", "12,345", money, "too fine");
    // No amount in either reading.
    both("one mark for thousands and decimals", "12.345.6", money, "refused");
    both("group of two", "1,25,000", money, "refused");
    both("same mark for both", "1.250.50", money, "refused");
    both("mixed thousands marks", "1.250,000.50", money, "refused");
    both("two marks in the decimals' place", "1.2.3", money, "refused");
    both("long first group", "1250.000,5", money, "refused");
    both("zero first group with both marks", "0.125,5", money, "refused");
    both("zero first group twice", "0.125.000", money, "refused");
    both("separator first", ".250.000", money, "refused");
    both("only a separator", ",", money, "refused");
    both("letters", "12a", money, "refused");
    // A plus sign is refused here, though Money::fromDecimalText takes +3.
    both("plus sign", "+5", money, "refused");
    both("two minus signs", "--5", money, "refused");
    both("minus sign alone", " - ", money, "refused");
    both("minus sign after the digits", "5-", money, "refused");
    both("minus sign inside", "1-250", money, "refused");
    // A minus sign in front makes the amount negative; what the field takes is the field's.
    both("minus", "-5", money, "-5");
    // U+2212, the minus sign of pasted figures, counts like a hyphen.
    both("minus sign of a pasted figure", "\u22125", money, "-5");
    both("minus and blanks", " - 1 250,50", money, "-1250.5");
    row("minus, decimals", "tr", "-0,125", quantity, "-0.125");
    row("minus, thousands", "en", "-1,250", money, "-1250");
    row("minus, too fine", "tr", "-12,345", money, "too fine");
    // Minus zero reads as plain 0.
    both("minus zero", "-0", money, "0");
    // More digits than a Money holds are refused as no amount, unlike fromDecimalText, which
    // returns an invalid Money.
    both("beyond what an amount holds", "99999999999999999999", money, "refused");
}

void TestRecords::readAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, amount);
    // tr uses the comma as its decimal mark and en the point; the other mark is the thousands
    // mark.
    const QChar mark = language == QLatin1String("tr") ? u',' : u'.';
    const AmountReading reading = ::readAmount(typed, AmountKind(kind), mark);
    if (amount == QLatin1String("empty")) {
        QVERIFY(reading.isEmpty());
    } else if (amount == QLatin1String("refused")) {
        QVERIFY(reading.isRefused());
        QCOMPARE(reading.refusal, AmountReading::Refusal::NoAmount);
    } else if (amount == QLatin1String("too fine")) {
        QVERIFY(reading.isRefused());
        QCOMPARE(reading.refusal, AmountReading::Refusal::TooManyDecimals);
    } else {
        QVERIFY(reading.hasAmount());
        QCOMPARE(reading.amount.toPlainText(), amount);
        // What a field shows for editing reads back as the same amount in the same language.
        const QString shown = amountFieldText(reading.amount, mark);
        // The field text carries only the decimal mark, never a thousands mark.
        QVERIFY(!shown.contains(mark == u',' ? u'.' : u','));
        // Reading back as a quantity allows the extra decimals, so any amount the field shows
        // reads back the same.
        QCOMPARE(::readAmount(shown, AmountKind::Quantity, mark).amount, reading.amount);
    }
}

void TestRecords::amountMarksFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("written");        // 33.125 as a field shows it
    QTest::addColumn<QString>("twoFiveHundred"); // "2,500" read
    // Each of these languages writes 33,125 with a comma and reads 2,500 as 2.5; en_US writes a
    // point and reads 2,500 as 2500.
    for (const char *code : {"tr_TR", "az_AZ", "de_DE", "es_ES", "fr_FR"})
        QTest::newRow(code) << QString::fromLatin1(code) << "33,125"
                            << "2.5";
    QTest::newRow("en_US") << "en_US"
                           << "33.125"
                           << "2500";
}

void TestRecords::amountMarksFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, written);
    QFETCH(QString, twoFiveHundred);
    // The language is a setting: kept in a folder of the test's own, never the user's.
    static QTemporaryDir store;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
    // The language in force before the row is saved here and set back at the end.
    const QString before = settings().language();
    settings().setLanguage(language);
    const Money wage = Money::fromDouble(33.125);
    // Without an explicit mark, both functions follow the language setting.
    QCOMPARE(amountFieldText(wage), written);
    // The text is read as a quantity, since 33.125 has three decimals and money would refuse it as
    // too fine.
    QCOMPARE(::readAmount(written, AmountKind::Quantity).amount, wage);
    // With only the text given, the comma in 2,500 is a decimal mark or a thousands mark as the
    // language decides.
    QCOMPARE(::readAmount(QStringLiteral("2,500")).amount.toPlainText(), twoFiveHundred);
    settings().setLanguage(before);
}

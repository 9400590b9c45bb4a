#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <limits>
#include <optional>

// An amount of money in one currency, held exactly as a whole number of 1/10,000 of the currency's
// unit (the unit the service stores and sums in), so that any number of additions equals a
// recomputation to the last digit. Amounts of different currencies are never added: which currency an
// amount is in is kept beside it (see CurrencySums).
//
// Arithmetic is checked: a result beyond what the units hold gives an amount that is not valid, and
// every later sum with it stays not valid, so an overflow shows as such instead of as a wrong figure.
class Money
{
public:
    static constexpr qint64 UnitsPerWhole = 10000;
    static constexpr qint64 UnitsPerCent = 100;

    constexpr Money() = default;

    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    // The amount of a number, rounded half away from zero to 1/10,000 on its shortest decimal text
    // (so 0.00005 is 1 unit, as a reader of "0.00005" expects); not valid for NaN, infinities and
    // numbers beyond what the units hold.
    static Money fromDouble(double value);
    // A JSON number or a numeric text ("12.5") as fromDouble reads it; an absent, null or other value
    // is zero.
    static Money fromJson(const QJsonValue &value);
    // A decimal text with a point and at most any number of decimals ("-1250.5", "0.125"), read
    // exactly and rounded half away from zero to 1/10,000; nothing for any other text.
    static std::optional<Money> fromDecimalText(QStringView text);
    // The amount that is not valid (the result of an overflow).
    static constexpr Money invalid() { return Money(kInvalid); }

    constexpr bool isValid() const { return m_units != kInvalid; }
    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return isValid() && m_units < 0; }

    // The nearest double; NaN when not valid. For the JSON forms and for charts only: sums are made
    // on the units.
    double toDouble() const;
    // A JSON number (what the service reads); null when not valid.
    QJsonValue toJson() const;
    // The shortest exact decimal text: "1250.5", "-0.0001", "0"; "NaN" when not valid.
    QString toPlainText() const;

    // Rounded half away from zero to whole cents (1/100), the smallest coin of every currency here.
    Money roundedToCents() const { return scaled(1, 1, UnitsPerCent); }
    // This amount × numerator / denominator (denominator above 0), computed exactly and rounded half
    // away from zero to a multiple of `step` units (1: 1/10,000; UnitsPerCent: whole cents).
    Money scaled(qint64 numerator, qint64 denominator, qint64 step = 1) const;
    // This amount times a factor read as fromDouble reads an amount (to 1/10,000), the product
    // rounded half away from zero to a multiple of `step` units: a quantity × a unit price. Not valid
    // for a factor that is not a number.
    Money times(double factor, qint64 step = 1) const;
    // `rate` per cent of this amount (the rate read to 1/10,000), rounded as `times` rounds: a tax.
    Money percent(double rate, qint64 step = 1) const;

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const { return Money() - *this; }
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    constexpr bool operator==(const Money &) const = default;
    constexpr std::strong_ordering operator<=>(const Money &) const = default;

private:
    static constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
    constexpr explicit Money(qint64 units) : m_units(units) {}

    qint64 m_units = 0;
};

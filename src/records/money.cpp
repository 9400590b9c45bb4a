#include "records/money.h"

#include <QLocale>

#include <cmath>

namespace {

using Wide = __int128;

constexpr int kDecimals = 4; // digits of Money::UnitsPerWhole

bool fitsUnits(Wide value)
{
    // The smallest qint64 is the mark of an amount that is not valid.
    return value > Wide(std::numeric_limits<qint64>::min()) &&
           value <= Wide(std::numeric_limits<qint64>::max());
}

// n / d rounded half away from zero; d > 0.
Wide roundedQuotient(Wide n, Wide d)
{
    const Wide magnitude = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

} // namespace

std::optional<Money> Money::fromDecimalText(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    Wide units = 0;
    int digits = 0;
    int decimals = -1; // digits read after the point; -1 before it
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 0x7f)
            return std::nullopt;
        ++digits;
        const int digit = c.unicode() - u'0';
        if (decimals >= kDecimals) {
            // Half away from zero on the exact decimal: the first dropped digit decides.
            if (decimals == kDecimals)
                roundUp = digit >= 5;
            ++decimals;
            continue;
        }
        if (decimals >= 0)
            ++decimals;
        units = units * 10 + digit;
        if (units > Wide(std::numeric_limits<qint64>::max()))
            return Money::invalid();
    }
    if (digits == 0)
        return std::nullopt;
    for (int d = std::max(decimals, 0); d < kDecimals; ++d)
        units *= 10;
    if (roundUp)
        ++units;
    if (negative)
        units = -units;
    return fitsUnits(units) ? Money(qint64(units)) : Money::invalid();
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return invalid();
    // Most amounts are within a quarter unit of a whole number of units: below 2^40 units the
    // product's error and the distance of `value` from its shortest decimal text are both far below
    // a quarter unit, so that text rounds to the nearest whole number too. Only amounts near half a
    // unit need the text itself.
    const double scaled = value * double(UnitsPerWhole);
    if (std::abs(scaled) < 0x1p40) {
        const double nearest = std::round(scaled);
        if (std::abs(scaled - nearest) < 0.25)
            return Money(qint64(nearest));
    }
    return fromDecimalText(QString::number(value, 'f', QLocale::FloatingPointShortest)).value_or(invalid());
}

Money Money::fromJson(const QJsonValue &value)
{
    if (value.isDouble())
        return fromDouble(value.toDouble());
    if (value.isString())
        return fromDecimalText(QStringView(value.toString()).trimmed()).value_or(Money());
    return {};
}

double Money::toDouble() const
{
    if (!isValid())
        return std::nan("");
    // Both are exact doubles below 2^53 and a division rounds correctly: the double nearest the
    // amount, so 1000 units read back as 0.1.
    if (m_units > -(qint64(1) << 53) && m_units < (qint64(1) << 53))
        return double(m_units) / double(UnitsPerWhole);
    return toPlainText().toDouble();
}

QJsonValue Money::toJson() const
{
    return isValid() ? QJsonValue(toDouble()) : QJsonValue(QJsonValue::Null);
}

QString Money::toPlainText() const
{
    if (!isValid())
        return QStringLiteral("NaN");
    const quint64 magnitude = m_units < 0 ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    QString text = QString::number(magnitude / UnitsPerWhole);
    QString fraction = QString::number(magnitude % UnitsPerWhole).rightJustified(kDecimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return m_units < 0 ? u'-' + text : text;
}

Money Money::scaled(qint64 numerator, qint64 denominator, qint64 step) const
{
    if (!isValid() || denominator <= 0 || step <= 0)
        return invalid();
    const Wide quotient = roundedQuotient(Wide(m_units) * numerator, Wide(denominator) * step) * step;
    return fitsUnits(quotient) ? Money(qint64(quotient)) : invalid();
}

Money Money::times(double factor, qint64 step) const
{
    const Money units = fromDouble(factor);
    return units.isValid() ? scaled(units.m_units, UnitsPerWhole, step) : invalid();
}

Money Money::percent(double rate, qint64 step) const
{
    const Money units = fromDouble(rate);
    return units.isValid() ? scaled(units.m_units, 100 * UnitsPerWhole, step) : invalid();
}

Money Money::operator+(Money other) const
{
    qint64 sum = 0;
    if (!isValid() || !other.isValid() || __builtin_add_overflow(m_units, other.m_units, &sum) ||
        sum == kInvalid)
        return invalid();
    return Money(sum);
}

Money Money::operator-(Money other) const
{
    qint64 difference = 0;
    if (!isValid() || !other.isValid() || __builtin_sub_overflow(m_units, other.m_units, &difference) ||
        difference == kInvalid)
        return invalid();
    return Money(difference);
}

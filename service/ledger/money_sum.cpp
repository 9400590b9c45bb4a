#include "ledger/money_sum.h"

#include "protocol/service_error.h"

#include <cmath>
#include <limits>
#include <QByteArray>
#include <QLocale>

namespace {

[[noreturn]] void refuseSum()
{
    throw ServiceError(ErrorCode::BadRequest,
                       QStringLiteral("the amounts add up to more than a balance can hold"));
}

// value in units of 1/10,000, rounded half away from zero as the number reads in decimals: from
// its shortest text that reads back as the same double ("1.5e-04" for 0.00015, whose double lies
// a little below 0.00015 and so would round down times 10,000). Nothing when it does not fit.
std::optional<qint64> decimalUnits(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const QByteArray text = QByteArray::number(std::abs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf('e');
    QByteArray digits = text.left(e);
    digits.replace('.', QByteArray());
    bool valid = false;
    const qint64 mantissa = digits.toLongLong(&valid);
    const int exponent = text.mid(e + 1).toInt();
    if (!valid || e < 0)
        return std::nullopt;
    // value = mantissa × 10^(exponent - (digits - 1)); in units one more factor of 10^4.
    const int shift = exponent - int(digits.size() - 1) + 4;
    qint64 units = mantissa;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) {
            if (__builtin_mul_overflow(units, qint64(10), &units))
                return std::nullopt;
        }
    } else if (-shift > 18) {
        units = 0;
    } else {
        qint64 divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        units = mantissa / divisor + (2 * (mantissa % divisor) >= divisor ? 1 : 0);
    }
    return value < 0 ? -units : units;
}

} // namespace

const QStringList &MoneySum::currencies()
{
    static const QStringList codes{QStringLiteral("TRY"), QStringLiteral("AZN"), QStringLiteral("PLN"),
                                   QStringLiteral("USD"), QStringLiteral("EUR")};
    return codes;
}

std::optional<qint64> MoneySum::toUnits(const QJsonValue &amount)
{
    if (!amount.isDouble() || std::abs(amount.toDouble()) > MaxAmount)
        return std::nullopt;
    return decimalUnits(amount.toDouble());
}

qint64 MoneySum::plus(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        refuseSum();
    return sum;
}

MoneySum MoneySum::fromBalance(const QJsonObject &balance)
{
    // A kept balance is a sum of many amounts and may be far above the largest single one; it
    // only has to fit the units a sum holds.
    constexpr double Largest = double(std::numeric_limits<qint64>::max()) / 10000.0;
    MoneySum sum;
    for (const QString &code : currencies()) {
        const QJsonValue amount = balance.value(code);
        if (amount.isDouble() && std::abs(amount.toDouble()) < Largest)
            sum.add(code, decimalUnits(amount.toDouble()).value_or(0));
    }
    return sum;
}

void MoneySum::add(const QString &currency, qint64 units)
{
    const qsizetype index = currencies().indexOf(currency);
    if (index >= 0)
        m_units[index] = plus(m_units[index], units);
}

qint64 MoneySum::units(const QString &currency) const
{
    const qsizetype index = currencies().indexOf(currency);
    return index >= 0 ? m_units[index] : 0;
}

MoneySum MoneySum::operator-(const MoneySum &other) const
{
    MoneySum difference;
    for (size_t i = 0; i < m_units.size(); ++i) {
        if (__builtin_sub_overflow(m_units[i], other.m_units[i], &difference.m_units[i]))
            refuseSum();
    }
    return difference;
}

QJsonObject MoneySum::toBalance() const
{
    QJsonObject balance;
    for (qsizetype i = 0; i < currencies().size(); ++i)
        balance.insert(currencies().at(i), fromUnits(m_units[i]));
    return balance;
}

QJsonObject MoneySum::toUnitTexts() const
{
    QJsonObject texts;
    for (qsizetype i = 0; i < currencies().size(); ++i)
        texts.insert(currencies().at(i), QString::number(m_units[i]));
    return texts;
}

MoneySum MoneySum::fromUnitTexts(const QJsonObject &texts)
{
    MoneySum sum;
    for (const QString &code : currencies())
        sum.add(code, texts.value(code).toString().toLongLong());
    return sum;
}

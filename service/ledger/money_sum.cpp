/*
 * Keeps one signed integer count of units per supported currency and does balance arithmetic on
 * those integers, failing the request as a bad request whenever a sum or difference would
 * overflow. Amounts enter through toUnits (single amounts, up to MaxAmount) or fromBalance (stored
 * totals). They leave as numbers through toBalance, or as decimal texts through toUnitTexts, which
 * fromUnitTexts reads back without a double. A code's position in currencies() is its slot in
 * m_units.
 */
#include "ledger/money_sum.h"

#include "protocol/service_error.h"
#include "records/money.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

// An overflowing sum fails the whole request instead of wrapping around.
[[noreturn]] void refuseSum()
{
    throw ServiceError(ErrorCode::BadRequest,
                       QStringLiteral("the amounts add up to more than a balance can hold"));
}

} // namespace

const QStringList &MoneySum::currencies()
{
    // This order is fixed: indexOf's first letters, the m_units slots and toBalance all follow it.
    static const QStringList codes{QStringLiteral("TRY"), QStringLiteral("AZN"), QStringLiteral("PLN"),
                                   QStringLiteral("USD"), QStringLiteral("EUR")};
    return codes;
}

std::optional<qint64> MoneySum::toUnits(const QJsonValue &amount)
{
    // Non-numbers and amounts beyond MaxAmount give no value, which the ledger writer reports as
    // out of range.
    if (!amount.isDouble() || std::abs(amount.toDouble()) > MaxAmount)
        return std::nullopt;
    const Money money = Money::fromDouble(amount.toDouble());
    return money.isValid() ? std::optional(money.units()) : std::nullopt;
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
        // Missing, non-numeric or too large amounts are skipped, and an invalid Money counts as
        // zero, so a damaged balance still reads.
        if (amount.isDouble() && std::abs(amount.toDouble()) < Largest) {
            const Money money = Money::fromDouble(amount.toDouble());
            sum.add(code, money.isValid() ? money.units() : 0);
        }
    }
    return sum;
}

qsizetype MoneySum::indexOf(const QString &currency)
{
    // The codes differ in their first letters ("TRY", "AZN", "PLN", "USD", "EUR"): one comparison of
    // the text decides.
    constexpr std::u16string_view firstLetters = u"TAPUE";
    // For example, "USD" finds 'U' at 3 and equals currencies().at(3). "UAH" also finds 3 but
    // fails the full comparison and gives -1.
    const size_t index = currency.size() == 3 ? firstLetters.find(char16_t(currency.front().unicode()))
                                              : std::u16string_view::npos;
    if (index == std::u16string_view::npos || currency != currencies().at(qsizetype(index)))
        return -1;
    return qsizetype(index);
}

void MoneySum::add(const QString &currency, qint64 units)
{
    const qsizetype index = indexOf(currency);
    // Unknown currencies are dropped silently.
    if (index >= 0)
        m_units[index] = plus(m_units[index], units);
}

qint64 MoneySum::units(const QString &currency) const
{
    const qsizetype index = indexOf(currency);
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
    // A missing or unparsable text reads as 0.
    for (const QString &code : currencies())
        sum.add(code, texts.value(code).toString().toLongLong());
    return sum;
}

#pragma once

#include <array>
#include <optional>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Exact sums of money per currency. Amounts are held as integers of 1/10,000 so that any number
// of additions and subtractions equals a recomputation to the last digit; the five currencies are
// kept apart and never added together.
class MoneySum
{
public:
    // The five currency codes, in the order of a balance's JSON form.
    static const QStringList &currencies();
    static bool isCurrency(const QString &code) { return indexOf(code) >= 0; }
    // The position of a code in currencies(), or -1.
    static qsizetype indexOf(const QString &code);
    // The largest amount one record may carry. About 9,300 such amounts already exceed what a
    // sum can hold, so every sum is checked (see plus).
    static constexpr double MaxAmount = 1e11;

    // A JSON number as units of 1/10,000, rounded half away from zero as its decimal text reads
    // (0.00015 is 2 units), as the client's Money::fromDouble rounds it; nothing for a non-number
    // or an amount above MaxAmount.
    static std::optional<qint64> toUnits(const QJsonValue &amount);
    static double fromUnits(qint64 units) { return double(units) / 10000.0; }
    // a + b in units; throws ServiceError "bad_request" when the sum is beyond what a balance holds.
    static qint64 plus(qint64 a, qint64 b);

    // Reads a balance object ({"TRY": 12.5, …}); absent or non-numeric amounts count as 0.
    static MoneySum fromBalance(const QJsonObject &balance);

    // Adds units to a currency's sum; throws as plus does.
    void add(const QString &currency, qint64 units);
    qint64 units(const QString &currency) const;
    // Throws as plus does.
    MoneySum operator-(const MoneySum &other) const;
    bool operator==(const MoneySum &other) const { return m_units == other.m_units; }

    // {"TRY": …, "AZN": …, "PLN": …, "USD": …, "EUR": …} as numbers.
    QJsonObject toBalance() const;
    // The same with the units written as integer texts, for storage without any rounding.
    QJsonObject toUnitTexts() const;
    static MoneySum fromUnitTexts(const QJsonObject &texts);

private:
    std::array<qint64, 5> m_units{};
};

#pragma once

#include "currency_info.h"
#include "currency_rates.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One document of the collection "employees". A new record leaves identity, contact, dates,
// amounts and stamps empty; fromJson gives every member but the ids and the two dates a value.
struct EmployeeModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<qint64> order{};
    std::optional<QString> name{};
    std::optional<QString> email{};
    std::optional<QString> identityNumber{};
    // Milliseconds since the epoch; empty when nobody entered the date.
    std::optional<qint64> registrationDate{};
    std::optional<qint64> birthDate{};
    QString gender = QStringLiteral("male");
    QStringList skills{};
    std::optional<QString> insuranceNumber{};
    std::optional<QString> description{};
    QStringList phones{};
    std::optional<QString> address{};
    QStringList projects{};
    std::optional<CurrencyRates> hourlyRates{};
    std::optional<CurrencyRates> balance{};
    std::optional<QString> image{};
    std::optional<QString> notificationKey{};
    bool archived = false;
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};
    QString defaultCurrency = CurrencyInfo::defaultCode();

    bool operator==(const EmployeeModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static EmployeeModel fromJson(const QJsonObject &json);
    // Every key, nulls included, except "hourly_rates" and "balance", written only when set.
    QJsonObject toJson() const;
};

#pragma once

#include "currency_info.h"
#include "currency_rates.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One document of the collection "projects": a construction project or site with its owner,
// billing data and estimated duration.
struct ProjectModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> name{};
    std::optional<QString> owner{};
    std::optional<QString> phoneNumber{};
    std::optional<QString> email{};
    std::optional<CurrencyRates> balance{};
    std::optional<qint64> startDate{};
    std::optional<qint64> endDate{};
    std::optional<QString> status{};
    std::optional<QString> description{};
    std::optional<bool> archived{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};
    QStringList phones{QString()};
    std::optional<QString> taxOffice{};
    std::optional<QString> taxNumber{};
    std::optional<QString> companyTitle{};
    std::optional<QString> companyAddress{};
    QString defaultCurrency = CurrencyInfo::defaultCode();
    // Days.
    qint64 estimatedDuration = 30;

    bool operator==(const ProjectModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static ProjectModel fromJson(const QJsonObject &json);
    // Every key, nulls included, except "balance", written only when set.
    QJsonObject toJson() const;
};

#pragma once

#include "currency_rates.h"

#include <QJsonObject>

#include <optional>

// One document of the collection "project_contractors": the link of a contractor to a project
// with its three running totals, kept by the service.
struct ProjectContractorsModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> projectId{};
    std::optional<QString> contractorId{};
    std::optional<QString> description{};
    std::optional<bool> archived{};
    std::optional<CurrencyRates> balance{};
    std::optional<CurrencyRates> totalPaid{};
    std::optional<CurrencyRates> totalDue{};

    bool operator==(const ProjectContractorsModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static ProjectContractorsModel fromJson(const QJsonObject &json);
    // The first seven keys always, nulls included; the three totals only when set.
    QJsonObject toJson() const;
};

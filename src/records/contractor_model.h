#pragma once

#include "currency_info.h"
#include "currency_rates.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One document of the collection "contractors": a subcontractor. Built with designated
// initialisers; a new contractor has one empty phone, zero amounts and "TRY" unless given others.
struct ContractorModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> name{};
    std::optional<QString> email{};
    QStringList phones{QString()};
    std::optional<CurrencyRates> balance = CurrencyRates::zero();
    std::optional<QString> description{};
    std::optional<bool> archived{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};
    QString defaultCurrency = CurrencyInfo::defaultCode();

    bool operator==(const ContractorModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static ContractorModel fromJson(const QJsonObject &json);
    // Every key, nulls included, except "balance", written only when set.
    QJsonObject toJson() const;
};

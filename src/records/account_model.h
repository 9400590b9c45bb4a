#pragma once

#include "currency_info.h"
#include "currency_rates.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// One document of the collection "accounts": a cash or bank account of the company, or one of
// the system accounts ("accounts/main", "accounts/other_revenues", "accounts/other_expenses",
// "accounts/claims"). Built with designated initialisers, e.g. AccountModel{.name = …}; a new
// account has zero amounts and "TRY" unless given others.
struct AccountModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<bool> archived{};
    std::optional<QString> type{};
    std::optional<bool> system{};
    // Carried unchanged, whatever its JSON type.
    QJsonValue number{};
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<CurrencyRates> balance = CurrencyRates::zero();
    QString defaultCurrency = CurrencyInfo::defaultCode();
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};

    bool operator==(const AccountModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static AccountModel fromJson(const QJsonObject &json);
    // Every key, nulls included, except "balance", written only when set.
    QJsonObject toJson() const;
};

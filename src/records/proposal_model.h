#pragma once

#include "work_item.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// One document of the collection "proposals": a written price proposal of a project with its
// lines. Amounts and dates are read from numbers or numeric texts.
struct ProposalModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> name{};
    std::optional<QString> projectId{};
    std::optional<QString> projectDetails{};
    std::optional<QString> contractorDetails{};
    std::optional<QList<WorkItem>> workItems{};
    std::optional<double> taxRate{};
    std::optional<double> totalAmount{};
    std::optional<double> totalTaxAmount{};
    std::optional<double> grandTotal{};
    // Seconds since the epoch, unlike every other date of the records.
    std::optional<qint64> date{};
    std::optional<QString> notes{};
    std::optional<QString> companyOffer{};
    std::optional<QString> ownerAcceptance{};
    std::optional<bool> archived{};
    // Milliseconds since the epoch.
    std::optional<qint64> createdAt{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> defaultCurrency{};
    std::optional<QString> documentTitle{};

    bool operator==(const ProposalModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type or an amount is no number;
    // an unreadable "date", "created_at" or "updated_at" reads as empty instead.
    static ProposalModel fromJson(const QJsonObject &json);
    // All 21 keys, nulls included.
    QJsonObject toJson() const;
};

#pragma once

#include <QJsonObject>

#include <optional>

// One line of a proposal. Its amounts are read from numbers or numeric texts.
struct WorkItem
{
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<double> quantity{};
    // A unit code of UnitConstants.
    std::optional<QString> unit{};
    std::optional<double> unitPrice{};
    std::optional<double> totalPrice{};
    std::optional<QString> notes{};

    bool operator==(const WorkItem &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type or an amount is no number.
    static WorkItem fromJson(const QJsonObject &json);
    // All seven keys, nulls included.
    QJsonObject toJson() const;
};

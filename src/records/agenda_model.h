#pragma once

#include <QJsonObject>

#include <optional>

// One document of the collection "agenda": a named calendar.
struct AgendaModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<bool> archived{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};

    bool operator==(const AgendaModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static AgendaModel fromJson(const QJsonObject &json);
    // All ten keys, nulls included.
    QJsonObject toJson() const;
};

#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One document of the collection "agenda_items": a calendar entry of an agenda with the
// employees taking part.
struct AgendaItemModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> agendaId{};
    std::optional<QString> title{};
    std::optional<QString> description{};
    // Milliseconds since the epoch.
    std::optional<qint64> startDate{};
    std::optional<qint64> endDate{};
    std::optional<bool> allDay{};
    // Six hexadecimal digits RRGGBB.
    std::optional<QString> color{};
    // Ids of the employees taking part.
    std::optional<QStringList> personnelData{};
    std::optional<bool> archived{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};

    bool operator==(const AgendaItemModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type; a "personnel_data" that is
    // not a list reads as an empty list, and its elements that are not texts are dropped.
    static AgendaItemModel fromJson(const QJsonObject &json);
    // Leaves out the empty members from "_id" to "personnel_data"; the flag, stamps and user ids
    // are always written, with false, 0 and "" for empty ones.
    QJsonObject toJson() const;
};

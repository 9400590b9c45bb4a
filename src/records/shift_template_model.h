#pragma once

#include "shift_template_item.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// One user's shift templates: a document of the collection "local_sync" with "type"
// "shift_template".
struct ShiftTemplateModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<bool> initial{};
    // User id of the owner.
    std::optional<QString> owner{};
    std::optional<QString> type{};
    // The templates in their order.
    std::optional<QList<ShiftTemplateItem>> list{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};

    bool operator==(const ShiftTemplateModel &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type.
    static ShiftTemplateModel fromJson(const QJsonObject &json);
    // Every key, nulls included, except "list", written only when set.
    QJsonObject toJson() const;
};

/*
 * Converts an agenda record to and from JSON. Reading fills a missing archived flag with false,
 * stamps with 0 and user ids with "". rev stays empty when absent, and writing emits every key,
 * with null for empty members.
 */
#include "agenda_model.h"

#include "json_reader.h"
#include "json_writer.h"

AgendaModel AgendaModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "AgendaModel");
    return AgendaModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .name = r.text("name"),
        .description = r.text("description"),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
    };
}

QJsonObject AgendaModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // Unlike AgendaItemModel, empty members are written as null rather than left out.
    return QJsonObject{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"name", toJsonValue(name)},
        {"description", toJsonValue(description)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
    };
}

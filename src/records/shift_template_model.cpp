/*
 * Reads and writes a shift template document whose "list" holds ShiftTemplateItem entries read as
 * records of that type. The other members keep their absence as unset and go out as null.
 */
#include "shift_template_model.h"

#include "json_reader.h"
#include "json_writer.h"

ShiftTemplateModel ShiftTemplateModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ShiftTemplateModel");
    // An absent list reads as an empty one, so after fromJson the list is always set and toJson
    // always writes "list".
    return ShiftTemplateModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .initial = r.boolean("initial"),
        .owner = r.text("owner"),
        .type = r.text("type"),
        .list = r.recordList<ShiftTemplateItem>("list").value_or(QList<ShiftTemplateItem>()),
        .createdAt = r.integer("created_at"),
        .createdBy = r.text("created_by"),
    };
}

QJsonObject ShiftTemplateModel::toJson() const
{
    using JsonWriter::toJsonValue;
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"initial", toJsonValue(initial)},
        {"owner", toJsonValue(owner)},
        {"type", toJsonValue(type)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
    };
    // list is the only conditional key; it is missing from the output only for a template built in
    // code without a list.
    if (list)
        json.insert(QLatin1String("list"), toJsonValue(*list));
    return json;
}

/*
 * Converts an agenda item to and from JSON. The participant list is read leniently, while the
 * other members go through JsonReader's typed checks. When writing, the archived flag, stamps and
 * user ids always appear, with defaults filled in; the other members appear only when set.
 */
#include "agenda_item_model.h"

#include "json_reader.h"
#include "json_writer.h"

#include <QJsonArray>

namespace {

// The texts of a list; anything else reads as no participants.
QStringList participantIds(const QJsonValue &value)
{
    // For a value that is not an array, toArray() gives an empty array. For example, ["a", 3, "b"]
    // yields ["a", "b"].
    QStringList ids;
    for (const QJsonValue &element : value.toArray()) {
        if (element.isString())
            ids.append(element.toString());
    }
    return ids;
}

} // namespace

AgendaItemModel AgendaItemModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "AgendaItemModel");
    return AgendaItemModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .agendaId = r.text("agenda_id"),
        .title = r.text("title"),
        .description = r.text("description"),
        .startDate = r.integer("start_date"),
        .endDate = r.integer("end_date"),
        .allDay = r.boolean("allDay"),
        .color = r.text("color"),
        .personnelData = participantIds(r.asReceived("personnel_data")),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
    };
}

QJsonObject AgendaItemModel::toJson() const
{
    using JsonWriter::toJsonValue;
    QJsonObject json{
        {"archived", archived.value_or(false)},        {"created_at", createdAt.value_or(0)},
        {"created_by", createdBy.value_or(QString())}, {"updated_at", updatedAt.value_or(0)},
        {"updated_by", updatedBy.value_or(QString())},
    };
    // A generic lambda, so one helper serves the text, integer, flag and list members alike.
    const auto insertIfSet = [&json](const char *key, const auto &member) {
        if (member)
            json.insert(QLatin1String(key), toJsonValue(*member));
    };
    insertIfSet("_id", id);
    insertIfSet("_key", key);
    insertIfSet("_rev", rev);
    insertIfSet("agenda_id", agendaId);
    insertIfSet("title", title);
    insertIfSet("description", description);
    insertIfSet("start_date", startDate);
    insertIfSet("end_date", endDate);
    insertIfSet("allDay", allDay);
    insertIfSet("color", color);
    insertIfSet("personnel_data", personnelData);
    return json;
}

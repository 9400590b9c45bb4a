#include "agenda_item_model.h"

#include "json_reader.h"
#include "json_writer.h"

#include <QJsonArray>

namespace {

// The texts of a list; anything else reads as no participants.
QStringList participantIds(const QJsonValue &value)
{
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
    AgendaItemModel item;
    item.id = r.text("_id");
    item.key = r.text("_key");
    item.rev = r.text("_rev");
    item.agendaId = r.text("agenda_id");
    item.title = r.text("title");
    item.description = r.text("description");
    item.startDate = r.integer("start_date");
    item.endDate = r.integer("end_date");
    item.allDay = r.boolean("allDay");
    item.color = r.text("color");
    item.personnelData = participantIds(r.asReceived("personnel_data"));
    item.archived = r.boolean("archived").value_or(false);
    item.createdAt = r.integer("created_at").value_or(0);
    item.createdBy = r.text("created_by").value_or(QString());
    item.updatedAt = r.integer("updated_at").value_or(0);
    item.updatedBy = r.text("updated_by").value_or(QString());
    return item;
}

QJsonObject AgendaItemModel::toJson() const
{
    using JsonWriter::toJsonValue;
    QJsonObject json{
        {"archived", archived.value_or(false)},        {"created_at", createdAt.value_or(0)},
        {"created_by", createdBy.value_or(QString())}, {"updated_at", updatedAt.value_or(0)},
        {"updated_by", updatedBy.value_or(QString())},
    };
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

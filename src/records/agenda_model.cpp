#include "agenda_model.h"

#include "json_reader.h"
#include "json_writer.h"

AgendaModel AgendaModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "AgendaModel");
    AgendaModel agenda;
    agenda.id = r.text("_id");
    agenda.key = r.text("_key");
    agenda.rev = r.text("_rev");
    agenda.name = r.text("name");
    agenda.description = r.text("description");
    agenda.archived = r.boolean("archived").value_or(false);
    agenda.createdAt = r.integer("created_at").value_or(0);
    agenda.createdBy = r.text("created_by").value_or(QString());
    agenda.updatedAt = r.integer("updated_at").value_or(0);
    agenda.updatedBy = r.text("updated_by").value_or(QString());
    return agenda;
}

QJsonObject AgendaModel::toJson() const
{
    using JsonWriter::toJsonValue;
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

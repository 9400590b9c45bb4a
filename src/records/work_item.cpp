/*
 * Reads and writes one proposal line. The amounts go through numericText, so "quantity",
 * "unit_price" and "total_price" may be stored as JSON numbers or as numeric texts. toJson writes
 * the doubles that are held, not the texts that were read.
 */
#include "work_item.h"

#include "json_reader.h"
#include "json_writer.h"

WorkItem WorkItem::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "WorkItem");
    return WorkItem{
        .name = r.text("name"),
        .description = r.text("description"),
        .quantity = r.numericText("quantity").value_or(0.0),
        .unit = r.text("unit"),
        .unitPrice = r.numericText("unit_price").value_or(0.0),
        .totalPrice = r.numericText("total_price").value_or(0.0),
        .notes = r.text("notes"),
    };
}

QJsonObject WorkItem::toJson() const
{
    using JsonWriter::toJsonValue;
    return QJsonObject{
        {"name", toJsonValue(name)},
        {"description", toJsonValue(description)},
        {"quantity", toJsonValue(quantity)},
        {"unit", toJsonValue(unit)},
        {"unit_price", toJsonValue(unitPrice)},
        {"total_price", toJsonValue(totalPrice)},
        {"notes", toJsonValue(notes)},
    };
}

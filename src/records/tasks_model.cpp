/*
 * Reads and writes a task document and computes its amount. fromJson reads every member through a
 * JsonReader named "TasksModel", and toJson writes each one through JsonWriter::toJsonValue under
 * the same 19 keys. calculateAmount is the only place that derives a value; the other methods copy
 * members one to one.
 */
#include "tasks_model.h"

#include "json_reader.h"
#include "json_writer.h"
#include "money.h"

void TasksModel::calculateAmount()
{
    // The product is taken in Money rather than in plain doubles, so Money does the rounding: a
    // unit price of 2.5 and a quantity of 1.5 give 3.75. Any amount read from JSON is overwritten.
    amount = Money::fromDouble(unitPrice.value_or(0.0))
                 .times(quantity.value_or(0.0), Money::UnitsPerCent)
                 .toDouble();
}

TasksModel TasksModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "TasksModel");
    // A missing price, quantity, amount, completed or archived value becomes 0 or false, matching
    // the member defaults. Text and time members stay empty when absent.
    return TasksModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .projectId = r.text("project_id"),
        .contractorId = r.text("contractor_id"),
        .projectContractorId = r.text("project_contractor_id"),
        .name = r.text("name"),
        .description = r.text("description"),
        .unitName = r.text("unit_name"),
        .unitPrice = r.number("unit_price").value_or(0.0),
        .quantity = r.number("quantity").value_or(0.0),
        .amount = r.number("amount").value_or(0.0),
        .completed = r.boolean("completed").value_or(false),
        .createdAt = r.integer("created_at"),
        .createdBy = r.text("created_by"),
        .updatedAt = r.integer("updated_at"),
        .updatedBy = r.text("updated_by"),
        .archived = r.boolean("archived").value_or(false),
        .type = r.text("type"),
    };
}

QJsonObject TasksModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // Uses the same key names that fromJson reads, so a written document can be read back into
    // this model.
    return QJsonObject{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"project_id", toJsonValue(projectId)},
        {"contractor_id", toJsonValue(contractorId)},
        {"project_contractor_id", toJsonValue(projectContractorId)},
        {"name", toJsonValue(name)},
        {"description", toJsonValue(description)},
        {"unit_name", toJsonValue(unitName)},
        {"unit_price", toJsonValue(unitPrice)},
        {"quantity", toJsonValue(quantity)},
        {"amount", toJsonValue(amount)},
        {"completed", toJsonValue(completed)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
        {"archived", toJsonValue(archived)},
        {"type", toJsonValue(type)},
    };
}

/*
 * Reads and writes a project-contractor link document under the service's key names, using
 * JsonReader and JsonWriter. An absent balance, total_paid or total_due reads as
 * CurrencyRates::zero(), so a link read from JSON always holds all three totals and writes them
 * back.
 */
#include "project_contractors_model.h"

#include "json_reader.h"
#include "json_writer.h"

ProjectContractorsModel ProjectContractorsModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ProjectContractorsModel");
    return ProjectContractorsModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .projectId = r.text("project_id"),
        .contractorId = r.text("contractor_id"),
        .description = r.text("description"),
        .archived = r.boolean("archived"),
        .balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero()),
        .totalPaid = r.record<CurrencyRates>("total_paid").value_or(CurrencyRates::zero()),
        .totalDue = r.record<CurrencyRates>("total_due").value_or(CurrencyRates::zero()),
    };
}

QJsonObject ProjectContractorsModel::toJson() const
{
    using JsonWriter::toJsonValue;
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"project_id", toJsonValue(projectId)},
        {"contractor_id", toJsonValue(contractorId)},
        {"description", toJsonValue(description)},
        {"archived", toJsonValue(archived)},
    };
    // After fromJson the totals are always set, so a key is left out only for a link built in code
    // without that total.
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    if (totalPaid)
        json.insert(QLatin1String("total_paid"), totalPaid->toJson());
    if (totalDue)
        json.insert(QLatin1String("total_due"), totalDue->toJson());
    return json;
}

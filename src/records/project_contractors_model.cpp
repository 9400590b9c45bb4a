#include "project_contractors_model.h"

#include "json_reader.h"
#include "json_writer.h"

ProjectContractorsModel ProjectContractorsModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ProjectContractorsModel");
    ProjectContractorsModel link;
    link.id = r.text("_id");
    link.key = r.text("_key");
    link.rev = r.text("_rev");
    link.projectId = r.text("project_id");
    link.contractorId = r.text("contractor_id");
    link.description = r.text("description");
    link.archived = r.boolean("archived");
    link.balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero());
    link.totalPaid = r.record<CurrencyRates>("total_paid").value_or(CurrencyRates::zero());
    link.totalDue = r.record<CurrencyRates>("total_due").value_or(CurrencyRates::zero());
    return link;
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
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    if (totalPaid)
        json.insert(QLatin1String("total_paid"), totalPaid->toJson());
    if (totalDue)
        json.insert(QLatin1String("total_due"), totalDue->toJson());
    return json;
}

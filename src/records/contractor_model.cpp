#include "contractor_model.h"

#include "json_reader.h"
#include "json_writer.h"

ContractorModel ContractorModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ContractorModel");
    ContractorModel contractor;
    contractor.id = r.text("_id");
    contractor.key = r.text("_key");
    contractor.rev = r.text("_rev");
    contractor.name = r.text("name");
    contractor.email = r.text("email");
    contractor.phones = r.textList("phones").value_or(QStringList{QString()});
    contractor.balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero());
    contractor.description = r.text("description");
    contractor.archived = r.boolean("archived").value_or(false);
    contractor.createdAt = r.integer("created_at").value_or(0);
    contractor.createdBy = r.text("created_by").value_or(QString());
    contractor.updatedAt = r.integer("updated_at").value_or(0);
    contractor.updatedBy = r.text("updated_by").value_or(QString());
    contractor.defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode());
    return contractor;
}

QJsonObject ContractorModel::toJson() const
{
    using JsonWriter::toJsonValue;
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"name", toJsonValue(name)},
        {"email", toJsonValue(email)},
        {"phones", toJsonValue(phones)},
        {"description", toJsonValue(description)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
        {"default_currency", toJsonValue(defaultCurrency)},
    };
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

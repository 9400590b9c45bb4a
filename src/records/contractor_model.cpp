/*
 * Converts a contractor record to and from JSON. Reading fills a missing phone list with one empty
 * phone, a missing balance with zero amounts, the currency with the default code, the archived
 * flag with false, stamps with 0 and user ids with "". Writing emits every key, with "balance"
 * only when set.
 */
#include "contractor_model.h"

#include "json_reader.h"
#include "json_writer.h"

ContractorModel ContractorModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ContractorModel");
    return ContractorModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .name = r.text("name"),
        .email = r.text("email"),
        .phones = r.textList("phones").value_or(QStringList{QString()}),
        .balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero()),
        .description = r.text("description"),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
        .defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode()),
    };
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
    // Only an empty balance is left out of the JSON; zero amounts are written.
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

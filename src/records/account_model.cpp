/*
 * Converts an account record to and from its JSON document through JsonReader and JsonWriter. When
 * reading, absent values are filled in: a missing archived flag becomes false, stamps become 0,
 * rev and user ids become "", the balance becomes all-zero amounts and the currency becomes the
 * default code. The other members stay empty.
 */
#include "account_model.h"

#include "json_reader.h"
#include "json_writer.h"

AccountModel AccountModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "AccountModel");
    return AccountModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev").value_or(QString()),
        .archived = r.boolean("archived").value_or(false),
        .type = r.text("type"),
        .system = r.boolean("system"),
        .number = r.asReceived("number"),
        .name = r.text("name"),
        .description = r.text("description"),
        .balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero()),
        .defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode()),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
    };
}

QJsonObject AccountModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // toJsonValue of an empty optional writes null, so every key here is present.
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"archived", toJsonValue(archived)},
        {"type", toJsonValue(type)},
        {"system", toJsonValue(system)},
        {"number", number},
        {"name", toJsonValue(name)},
        {"description", toJsonValue(description)},
        {"default_currency", toJsonValue(defaultCurrency)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
    };
    // A balance cleared to nullopt leaves the "balance" key out entirely.
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

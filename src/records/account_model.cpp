#include "account_model.h"

#include "json_reader.h"
#include "json_writer.h"

AccountModel AccountModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "AccountModel");
    AccountModel account;
    account.id = r.text("_id");
    account.key = r.text("_key");
    account.rev = r.text("_rev").value_or(QString());
    account.archived = r.boolean("archived").value_or(false);
    account.type = r.text("type");
    account.system = r.boolean("system");
    account.number = r.asReceived("number");
    account.name = r.text("name");
    account.description = r.text("description");
    account.balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero());
    account.defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode());
    account.createdAt = r.integer("created_at").value_or(0);
    account.createdBy = r.text("created_by").value_or(QString());
    account.updatedAt = r.integer("updated_at").value_or(0);
    account.updatedBy = r.text("updated_by").value_or(QString());
    return account;
}

QJsonObject AccountModel::toJson() const
{
    using JsonWriter::toJsonValue;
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
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

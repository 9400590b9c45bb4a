/*
 * Reads and writes a project document under the service's key names. fromJson gives a value to
 * absent balance (zero), archived (false), created_at and updated_at (0), created_by and
 * updated_by (empty text), phones, default_currency and estimated_duration. As a result, a
 * document read and written back carries these keys with values instead of nulls. toJson writes
 * every member, so a round trip through copyRecord keeps these defaults.
 */
#include "project_model.h"

#include "json_reader.h"
#include "json_writer.h"

// Members are read in their declared order, so a type error in any key stops the read before a
// ProjectModel is built.
ProjectModel ProjectModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ProjectModel");
    // archived and createdAt default here although the struct leaves them empty, so a record from
    // JSON and a default-built one differ. Absent phones give a list with one empty text, the
    // struct's own default. An absent estimated_duration gives 30 days.
    return ProjectModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .name = r.text("name"),
        .owner = r.text("owner"),
        .phoneNumber = r.text("phone_number"),
        .email = r.text("email"),
        .balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero()),
        .startDate = r.integer("start_date"),
        .endDate = r.integer("end_date"),
        .status = r.text("status"),
        .description = r.text("description"),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
        .phones = r.textList("phones").value_or(QStringList{QString()}),
        .taxOffice = r.text("tax_office"),
        .taxNumber = r.text("tax_number"),
        .companyTitle = r.text("company_title"),
        .companyAddress = r.text("company_address"),
        .defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode()),
        .estimatedDuration = r.integer("estimated_duration").value_or(30),
    };
}

QJsonObject ProjectModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // A member that fromJson defaulted goes out as its value; for example, archived is written as
    // false, not null. Only the members that stay unset go out as null.
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"name", toJsonValue(name)},
        {"owner", toJsonValue(owner)},
        {"phone_number", toJsonValue(phoneNumber)},
        {"email", toJsonValue(email)},
        {"start_date", toJsonValue(startDate)},
        {"end_date", toJsonValue(endDate)},
        {"status", toJsonValue(status)},
        {"description", toJsonValue(description)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
        {"phones", toJsonValue(phones)},
        {"tax_office", toJsonValue(taxOffice)},
        {"tax_number", toJsonValue(taxNumber)},
        {"company_title", toJsonValue(companyTitle)},
        {"company_address", toJsonValue(companyAddress)},
        {"default_currency", toJsonValue(defaultCurrency)},
        {"estimated_duration", toJsonValue(estimatedDuration)},
    };
    // balance is the only key that can be left out, and only for a project built in code without
    // it, since fromJson always reads a zero balance.
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

/*
 * Converts an employee record between its JSON document and EmployeeModel. fromJson reads every
 * key through JsonReader, which throws on a wrongly typed member, and fills defaults for absent or
 * null ones. toJson writes every member back through JsonWriter, nulls included, and adds the two
 * rate records only when they are set.
 */
#include "employee_model.h"

#include "json_reader.h"
#include "json_writer.h"

EmployeeModel EmployeeModel::fromJson(const QJsonObject &json)
{
    // The record name goes into each RecordFormatError together with the member, and nested rate
    // records report their member inside EmployeeModel.
    const JsonReader r(json, "EmployeeModel");
    // The ids and the two dates stay empty when absent, and every other member gets a default: a
    // missing "gender" reads as "male", a missing "default_currency" as the default code, and
    // missing "hourly_rates" or "balance" as CurrencyRates::zero(). So after fromJson both rate
    // records are set.
    return EmployeeModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .order = r.integer("order").value_or(0),
        .name = r.text("name").value_or(QString()),
        .email = r.text("email").value_or(QString()),
        .identityNumber = r.text("identity_number").value_or(QString()),
        .registrationDate = r.integer("registration_date"),
        .birthDate = r.integer("birth_date"),
        .gender = r.text("gender").value_or(QStringLiteral("male")),
        .skills = r.textList("skills").value_or(QStringList()),
        .insuranceNumber = r.text("insurance_number").value_or(QString()),
        .description = r.text("description").value_or(QString()),
        .phones = r.textList("phones").value_or(QStringList()),
        .address = r.text("address").value_or(QString()),
        .projects = r.textList("projects").value_or(QStringList()),
        .hourlyRates = r.record<CurrencyRates>("hourly_rates").value_or(CurrencyRates::zero()),
        .balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero()),
        .image = r.text("image").value_or(QString()),
        .notificationKey = r.text("notification_key").value_or(QString()),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
        .defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode()),
    };
}

QJsonObject EmployeeModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // Empty optionals are written as null rather than left out, so the object has these keys
    // whatever the record holds.
    QJsonObject json{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"order", toJsonValue(order)},
        {"name", toJsonValue(name)},
        {"email", toJsonValue(email)},
        {"identity_number", toJsonValue(identityNumber)},
        {"registration_date", toJsonValue(registrationDate)},
        {"birth_date", toJsonValue(birthDate)},
        {"gender", toJsonValue(gender)},
        {"skills", toJsonValue(skills)},
        {"insurance_number", toJsonValue(insuranceNumber)},
        {"description", toJsonValue(description)},
        {"phones", toJsonValue(phones)},
        {"address", toJsonValue(address)},
        {"projects", toJsonValue(projects)},
        {"image", toJsonValue(image)},
        {"notification_key", toJsonValue(notificationKey)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
        {"default_currency", toJsonValue(defaultCurrency)},
    };
    // The rate records are inserted only when set. A new record has neither key, while one read by
    // fromJson always has both.
    if (hourlyRates)
        json.insert(QLatin1String("hourly_rates"), hourlyRates->toJson());
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

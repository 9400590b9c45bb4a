#include "employee_model.h"

#include "json_reader.h"
#include "json_writer.h"

EmployeeModel EmployeeModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "EmployeeModel");
    EmployeeModel employee;
    employee.id = r.text("_id");
    employee.key = r.text("_key");
    employee.rev = r.text("_rev");
    employee.order = r.integer("order").value_or(0);
    employee.name = r.text("name").value_or(QString());
    employee.email = r.text("email").value_or(QString());
    employee.identityNumber = r.text("identity_number").value_or(QString());
    employee.registrationDate = r.integer("registration_date");
    employee.birthDate = r.integer("birth_date");
    employee.gender = r.text("gender").value_or(QStringLiteral("male"));
    employee.skills = r.textList("skills").value_or(QStringList());
    employee.insuranceNumber = r.text("insurance_number").value_or(QString());
    employee.description = r.text("description").value_or(QString());
    employee.phones = r.textList("phones").value_or(QStringList());
    employee.address = r.text("address").value_or(QString());
    employee.projects = r.textList("projects").value_or(QStringList());
    employee.hourlyRates = r.record<CurrencyRates>("hourly_rates").value_or(CurrencyRates::zero());
    employee.balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero());
    employee.image = r.text("image").value_or(QString());
    employee.notificationKey = r.text("notification_key").value_or(QString());
    employee.archived = r.boolean("archived").value_or(false);
    employee.createdAt = r.integer("created_at").value_or(0);
    employee.createdBy = r.text("created_by").value_or(QString());
    employee.updatedAt = r.integer("updated_at").value_or(0);
    employee.updatedBy = r.text("updated_by").value_or(QString());
    employee.defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode());
    return employee;
}

QJsonObject EmployeeModel::toJson() const
{
    using JsonWriter::toJsonValue;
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
    if (hourlyRates)
        json.insert(QLatin1String("hourly_rates"), hourlyRates->toJson());
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

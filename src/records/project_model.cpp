#include "project_model.h"

#include "json_reader.h"
#include "json_writer.h"

ProjectModel ProjectModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ProjectModel");
    ProjectModel project;
    project.id = r.text("_id");
    project.key = r.text("_key");
    project.rev = r.text("_rev");
    project.name = r.text("name");
    project.owner = r.text("owner");
    project.phoneNumber = r.text("phone_number");
    project.email = r.text("email");
    project.balance = r.record<CurrencyRates>("balance").value_or(CurrencyRates::zero());
    project.startDate = r.integer("start_date");
    project.endDate = r.integer("end_date");
    project.status = r.text("status");
    project.description = r.text("description");
    project.archived = r.boolean("archived").value_or(false);
    project.createdAt = r.integer("created_at").value_or(0);
    project.createdBy = r.text("created_by").value_or(QString());
    project.updatedAt = r.integer("updated_at").value_or(0);
    project.updatedBy = r.text("updated_by").value_or(QString());
    project.phones = r.textList("phones").value_or(QStringList{QString()});
    project.taxOffice = r.text("tax_office");
    project.taxNumber = r.text("tax_number");
    project.companyTitle = r.text("company_title");
    project.companyAddress = r.text("company_address");
    project.defaultCurrency = r.text("default_currency").value_or(CurrencyInfo::defaultCode());
    project.estimatedDuration = r.integer("estimated_duration").value_or(30);
    return project;
}

QJsonObject ProjectModel::toJson() const
{
    using JsonWriter::toJsonValue;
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
    if (balance)
        json.insert(QLatin1String("balance"), balance->toJson());
    return json;
}

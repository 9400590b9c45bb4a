#include "ledger_model.h"

#include "currency_info.h"
#include "json_reader.h"
#include "json_writer.h"

namespace {

QJsonValue orDefault(const QJsonValue &value, const QJsonValue &fallback)
{
    return value.isNull() ? fallback : value;
}

} // namespace

LedgerModel LedgerModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "LedgerModel");
    const QJsonValue emptyText{QString()};
    const QJsonValue zero{qint64(0)};
    LedgerModel ledger;
    ledger.id = r.asReceived("_id");
    ledger.key = r.asReceived("_key");
    ledger.rev = r.asReceived("_rev");
    ledger.from = r.asReceived("_from");
    ledger.to = r.asReceived("_to");
    ledger.projectLinkId = orDefault(r.asReceived("project_link_id"), emptyText);
    ledger.contractorLinkId = orDefault(r.asReceived("contractor_link_id"), emptyText);
    ledger.projectContractorLinkId = orDefault(r.asReceived("project_contractor_link_id"), emptyText);
    ledger.value = orDefault(r.asReceived("value"), zero);
    ledger.fromBalance = orDefault(r.asReceived("from_balance"), zero);
    ledger.toBalance = orDefault(r.asReceived("to_balance"), zero);
    ledger.currency = r.text("currency").value_or(CurrencyInfo::defaultCode());
    ledger.hourlyWage = r.number("hourly_wage");
    ledger.date = orDefault(r.asReceived("date"), zero);
    ledger.startTime = r.text("start_time");
    ledger.endTime = r.text("end_time");
    ledger.breakTime = r.text("break_time");
    ledger.workHours = r.number("work_hours");
    ledger.isOvertime = r.boolean("is_overtime").value_or(false);
    ledger.overtimeStartTime = r.text("overtime_start_time");
    ledger.overtimeEndTime = r.text("overtime_end_time");
    ledger.overtimeMultiplier = r.number("overtime_multiplier");
    ledger.wageMultiplier = r.number("wage_multiplier");
    ledger.description = orDefault(r.asReceived("description"), emptyText);
    ledger.tags = r.list("tags").value_or(QJsonArray());
    ledger.attachments = r.textList("attachments").value_or(QStringList());
    ledger.draft = r.boolean("draft").value_or(false);
    ledger.archived = r.boolean("archived").value_or(false);
    ledger.createdAt = r.integer("created_at").value_or(0);
    ledger.createdBy = r.text("created_by").value_or(QString());
    ledger.updatedAt = r.integer("updated_at").value_or(0);
    ledger.updatedBy = r.text("updated_by").value_or(QString());
    return ledger;
}

QJsonObject LedgerModel::toJson() const
{
    using JsonWriter::toJsonValue;
    return QJsonObject{
        {"_id", id},
        {"_key", key},
        {"_rev", rev},
        {"_from", from},
        {"_to", to},
        {"project_link_id", projectLinkId},
        {"contractor_link_id", contractorLinkId},
        {"project_contractor_link_id", projectContractorLinkId},
        {"value", value},
        {"from_balance", fromBalance},
        {"to_balance", toBalance},
        {"currency", toJsonValue(currency)},
        {"hourly_wage", toJsonValue(hourlyWage)},
        {"date", date},
        {"start_time", toJsonValue(startTime)},
        {"end_time", toJsonValue(endTime)},
        {"break_time", toJsonValue(breakTime)},
        {"work_hours", toJsonValue(workHours)},
        {"is_overtime", toJsonValue(isOvertime)},
        {"overtime_start_time", toJsonValue(overtimeStartTime)},
        {"overtime_end_time", toJsonValue(overtimeEndTime)},
        {"overtime_multiplier", toJsonValue(overtimeMultiplier)},
        {"wage_multiplier", toJsonValue(wageMultiplier)},
        {"description", description},
        {"tags", toJsonValue(tags)},
        {"attachments", toJsonValue(attachments)},
        {"draft", toJsonValue(draft)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"created_by", toJsonValue(createdBy)},
        {"updated_at", toJsonValue(updatedAt)},
        {"updated_by", toJsonValue(updatedBy)},
    };
}

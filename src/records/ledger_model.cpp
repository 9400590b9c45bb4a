#include "ledger_model.h"

#include "currency_info.h"
#include "json_reader.h"
#include "json_writer.h"

#include <cmath>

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
    return LedgerModel{
        .id = r.asReceived("_id"),
        .key = r.asReceived("_key"),
        .rev = r.asReceived("_rev"),
        .from = r.asReceived("_from"),
        .to = r.asReceived("_to"),
        .projectLinkId = orDefault(r.asReceived("project_link_id"), emptyText),
        .contractorLinkId = orDefault(r.asReceived("contractor_link_id"), emptyText),
        .projectContractorLinkId = orDefault(r.asReceived("project_contractor_link_id"), emptyText),
        .value = orDefault(r.asReceived("value"), zero),
        .fromBalance = orDefault(r.asReceived("from_balance"), zero),
        .toBalance = orDefault(r.asReceived("to_balance"), zero),
        .currency = r.text("currency").value_or(CurrencyInfo::defaultCode()),
        .hourlyWage = r.number("hourly_wage"),
        .date = orDefault(r.asReceived("date"), zero),
        .startTime = r.text("start_time"),
        .endTime = r.text("end_time"),
        .breakTime = r.text("break_time"),
        .workHours = r.number("work_hours"),
        .isOvertime = r.boolean("is_overtime").value_or(false),
        .overtimeStartTime = r.text("overtime_start_time"),
        .overtimeEndTime = r.text("overtime_end_time"),
        .overtimeMultiplier = r.number("overtime_multiplier"),
        .wageMultiplier = r.number("wage_multiplier"),
        .description = orDefault(r.asReceived("description"), emptyText),
        .tags = r.list("tags").value_or(QJsonArray()),
        .attachments = r.textList("attachments").value_or(QStringList()),
        .draft = r.boolean("draft").value_or(false),
        .archived = r.boolean("archived").value_or(false),
        .createdAt = r.integer("created_at").value_or(0),
        .createdBy = r.text("created_by").value_or(QString()),
        .updatedAt = r.integer("updated_at").value_or(0),
        .updatedBy = r.text("updated_by").value_or(QString()),
        .ledgerSeq = r.integerOrNothing("ledger_seq"),
    };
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

bool hasTag(const LedgerModel &record, const QString &tag)
{
    return record.tags && record.tags->contains(QJsonValue(tag));
}

QString ledgerCurrency(const LedgerModel &record)
{
    return record.currency && !record.currency->isEmpty() ? *record.currency : CurrencyInfo::defaultCode();
}

bool isLiveBetween(const LedgerModel &record, qint64 start, qint64 end)
{
    if (record.archived.value_or(false) || !record.date.isDouble())
        return false;
    const qint64 date = qint64(record.date.toDouble());
    return date >= start && date < end;
}

std::tuple<qint64, qint64, QString> ledgerOrder(const LedgerModel &record)
{
    return {record.date.toInteger(), record.createdAt.value_or(0), record.key.toString()};
}

namespace {

// Balances move in the unit the service sums them in (1/10,000), so that no rounding creeps in.
constexpr double kLedgerUnitsPerAmount = 10000.0;

// What `entry` adds to `endpoint`'s balance, in units.
qint64 ledgerUnitsInto(const LedgerModel &entry, const QJsonValue &endpoint)
{
    const qint64 units = std::llround(entry.value.toDouble() * kLedgerUnitsPerAmount);
    return (entry.to == endpoint ? units : 0) - (entry.from == endpoint ? units : 0);
}

// Whether `record`'s balances count the ledger write numbered `write` (both known, `write` no later).
bool ledgerCounts(const LedgerModel &record, std::optional<qint64> write)
{
    return record.ledgerSeq && write && *write <= *record.ledgerSeq;
}

} // namespace

std::shared_ptr<LedgerModel> ledgerMovedBy(const LedgerModel &record, const LedgerModel &entry, int sign)
{
    if (ledgerCurrency(record) != ledgerCurrency(entry) || !(ledgerOrder(entry) < ledgerOrder(record)) ||
        ledgerCounts(record, entry.ledgerSeq))
        return nullptr;
    const qint64 intoFrom = record.fromBalance.isDouble() ? sign * ledgerUnitsInto(entry, record.from) : 0;
    const qint64 intoTo = record.toBalance.isDouble() ? sign * ledgerUnitsInto(entry, record.to) : 0;
    if (intoFrom == 0 && intoTo == 0)
        return nullptr;
    const auto moved = [](const QJsonValue &balance, qint64 units) {
        return QJsonValue(double(std::llround(balance.toDouble() * kLedgerUnitsPerAmount) + units) /
                          kLedgerUnitsPerAmount);
    };
    // Records are shared: the moved one is a copy.
    auto copy = std::make_shared<LedgerModel>(record);
    if (intoFrom != 0)
        copy->fromBalance = moved(record.fromBalance, intoFrom);
    if (intoTo != 0)
        copy->toBalance = moved(record.toBalance, intoTo);
    return copy;
}

/*
 * Converts ledger records between JSON and LedgerModel and provides the helpers used to filter and
 * order them. fromJson keeps identity, link, amount, date and description members as raw
 * QJsonValue and fills some nulls with an empty text or zero. Typed members are tested through
 * JsonReader, and toJson writes the raw members back unchanged. ledgerBefore is the single
 * comparison behind both sorts, and ledgerOrder gives the same three keys as a tuple.
 */
#include "ledger_model.h"

#include "currency_info.h"
#include "json_reader.h"
#include "json_writer.h"

#include <algorithm>

namespace {

// Only null is replaced, and since asReceived maps an absent key to null, both get the fallback; a
// value of another type, such as a string amount, is kept.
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
    // The ids, "_from" and "_to" stay null when absent, while the links and description default to
    // an empty text and the amounts and date to 0. "ledger_seq" goes through integerOrNothing, so
    // an unreadable value becomes empty instead of throwing.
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
    // Raw members go in directly, so a null among them is written as null, and ledgerSeq is left
    // out.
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
    // Whole JSON values are compared, so a tag stored as the number 5 does not match the text "5";
    // a record without tags gives false.
    return record.tags && record.tags->contains(QJsonValue(tag));
}

QString ledgerCurrency(const LedgerModel &record)
{
    // An empty currency string counts the same as an absent one.
    return record.currency && !record.currency->isEmpty() ? *record.currency : CurrencyInfo::defaultCode();
}

bool isLiveBetween(const LedgerModel &record, qint64 start, qint64 end)
{
    // A date that is not a JSON number, such as a string, excludes the record, and an absent
    // "archived" counts as live.
    if (record.archived.value_or(false) || !record.date.isDouble())
        return false;
    // The date is truncated to whole milliseconds, and the end bound is exclusive, so a record
    // dated exactly at end belongs to the next range.
    const qint64 date = qint64(record.date.toDouble());
    return date >= start && date < end;
}

std::tuple<qint64, qint64, QString> ledgerOrder(const LedgerModel &record)
{
    // A date that is not an integral number reads as 0 and a non-string key as an empty text, so
    // such records come first.
    return {record.date.toInteger(), record.createdAt.value_or(0), record.key.toString()};
}

bool ledgerBefore(const LedgerModel &a, const LedgerModel &b)
{
    // The keys are compared in turn: a date of 100 comes before 200; equal dates fall to
    // "created_at", with a missing one counted as 0; then to the key text.
    const qint64 dateA = a.date.toInteger();
    const qint64 dateB = b.date.toInteger();
    if (dateA != dateB)
        return dateA < dateB;
    const qint64 createdA = a.createdAt.value_or(0);
    const qint64 createdB = b.createdAt.value_or(0);
    if (createdA != createdB)
        return createdA < createdB;
    return a.key.toString() < b.key.toString();
}

void sortOldestFirst(QList<std::shared_ptr<LedgerModel>> &records)
{
    // A stable sort keeps records that tie on all three keys in their incoming order.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto &a, const auto &b) { return ledgerBefore(*a, *b); });
}

void sortNewestFirst(QList<std::shared_ptr<LedgerModel>> &records)
{
    // Swapping the arguments reverses the order, but records that tie on all keys still keep their
    // incoming order rather than being reversed.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto &a, const auto &b) { return ledgerBefore(*b, *a); });
}

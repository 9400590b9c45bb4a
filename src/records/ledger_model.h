#pragma once

#include "records/money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <memory>
#include <optional>
#include <tuple>

// One document of the collection "ledger": an amount in one currency on one date going from the
// record "_from" to the record "_to". A timesheet entry is a ledger record from an employee to
// "accounts/claims" whose amount is the wage earned. Members of type QJsonValue hold the value as
// received and are written back unchanged. A new record has every member empty (null).
struct LedgerModel
{
    QJsonValue id{};
    QJsonValue key{};
    QJsonValue rev{};
    QJsonValue from{};
    QJsonValue to{};
    QJsonValue projectLinkId{};
    QJsonValue contractorLinkId{};
    QJsonValue projectContractorLinkId{};
    QJsonValue value{};
    QJsonValue fromBalance{};
    QJsonValue toBalance{};
    std::optional<QString> currency{};
    std::optional<double> hourlyWage{};
    QJsonValue date{};
    std::optional<QString> startTime{};
    std::optional<QString> endTime{};
    std::optional<QString> breakTime{};
    std::optional<double> workHours{};
    std::optional<bool> isOvertime{};
    std::optional<QString> overtimeStartTime{};
    std::optional<QString> overtimeEndTime{};
    std::optional<double> overtimeMultiplier{};
    std::optional<double> wageMultiplier{};
    QJsonValue description{};
    std::optional<QJsonArray> tags{};
    std::optional<QStringList> attachments{};
    std::optional<bool> draft{};
    std::optional<bool> archived{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};
    // "ledger_seq": the number of the company's last ledger write that the balances count, as the
    // service answered or pushed the record (ledger writes are numbered in the order they commit).
    // Absent from older services. Never written back: the service keeps it.
    std::optional<qint64> ledgerSeq{};

    bool operator==(const LedgerModel &) const = default;

    // Throws RecordFormatError when a tested member has the wrong JSON type.
    static LedgerModel fromJson(const QJsonObject &json);
    // All 32 keys, nulls included ("ledger_seq" is the service's and not among them).
    QJsonObject toJson() const;
};

// Whether the record's "tags" hold `tag`.
bool hasTag(const LedgerModel &record, const QString &tag);
// The currency of a ledger record; one without a currency (absent or empty) counts as "TRY".
QString ledgerCurrency(const LedgerModel &record);
// The record's "value" as money; a missing or non-numeric value is zero.
inline Money ledgerValue(const LedgerModel &record)
{
    return Money::fromJson(record.value);
}
// Whether the record is live and dated in [start, end) (milliseconds since the epoch).
bool isLiveBetween(const LedgerModel &record, qint64 start, qint64 end);

// The order in which the service runs the balances through the ledger: date, "created_at", key. The
// one order of the ledger in the program: every list of entries sorts by it, oldest first or newest
// first.
std::tuple<qint64, qint64, QString> ledgerOrder(const LedgerModel &record);
// Whether `a` comes before `b` in the ledger's order.
bool ledgerBefore(const LedgerModel &a, const LedgerModel &b);
// Sorts by the ledger's order, the oldest first.
void sortOldestFirst(QList<std::shared_ptr<LedgerModel>> &records);
// Sorts by the ledger's order, the newest first (the reverse of the order the balances run in).
void sortNewestFirst(QList<std::shared_ptr<LedgerModel>> &records);

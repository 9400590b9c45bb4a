#include "ledger/ledger_writer.h"

#include "accounts/write_permissions.h"
#include "ledger/ledger_collection.h"
#include "ledger/ledger_update.h"
#include "ledger/money_sum.h"
#include "ledger/timesheet_days.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "store/record_writer.h"
#include "store/store_scan.h"

#include <cmath>
#include <optional>
#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace {

// One request stores at most this many records (dates × employee items).
constexpr qsizetype MaxRecordsPerWrite = 10000;

// Ledger endpoints must be stored records of the caller's company in these collections.
class EndpointCheck
{
public:
    explicit EndpointCheck(RequestContext &ctx) : m_ctx(ctx) {}

    // Looks these ids up in one read per collection (a crew's write names a thousand employees).
    void preload(const QStringList &ids)
    {
        QStringList unknown;
        for (const QString &id : ids) {
            const std::optional<RecordAddress> address = StoreScan::address(m_ctx.domain(), id);
            if (address && collections().contains(address->collection) && !m_known.contains(id))
                unknown << id;
        }
        const QHash<QString, QJsonObject> found =
            StoreScan::byIds(m_ctx.transaction(), m_ctx.domain(), unknown);
        for (const QString &id : std::as_const(unknown))
            m_known.insert(id, found.contains(id));
    }

    void require(const QJsonValue &id, const char *member)
    {
        const QString text = id.toString();
        auto known = m_known.constFind(text);
        if (known == m_known.constEnd()) {
            const std::optional<RecordAddress> address = StoreScan::address(m_ctx.domain(), text);
            const bool exists = address && collections().contains(address->collection) &&
                                m_ctx.transaction().get(*address).has_value();
            known = m_known.insert(text, exists);
        }
        if (!*known)
            badRequest(QStringLiteral("\"%1\" is not a known account, employee, project, link or contractor")
                           .arg(QLatin1String(member)));
    }

private:
    static const QStringList &collections()
    {
        static const QStringList names{"accounts", "employees", "projects", "project_contractors",
                                       "contractors"};
        return names;
    }

    RequestContext &m_ctx;
    QHash<QString, bool> m_known;
};

void checkRecord(const QJsonObject &record, EndpointCheck &endpoints)
{
    endpoints.require(record.value("_from"), "_from");
    endpoints.require(record.value("_to"), "_to");
    if (record.value("_from") == record.value("_to"))
        badRequest(QStringLiteral("\"_from\" and \"_to\" must differ"));
    if (!MoneySum::isCurrency(record.value("currency").toString()))
        badRequest(QStringLiteral("unknown currency"));
    if (!record.value("value").isDouble())
        badRequest(QStringLiteral("\"value\" must be a number"));
    if (!MoneySum::toUnits(record.value("value")))
        badRequest(QStringLiteral("\"value\" is out of range"));
}

// The dates an entry may carry: the days from 1900-01-01 to 2200-12-31, UTC. A ledger spans a few
// hundred months at most, and no balance record has to keep an unbounded number of them.
constexpr qint64 FirstDateMs = -25567LL * 24 * 60 * 60 * 1000; // 1900-01-01T00:00Z
constexpr qint64 EndDateMs = 84371LL * 24 * 60 * 60 * 1000;    // 2201-01-01T00:00Z

QList<qint64> datesOf(const QJsonObject &data)
{
    const QJsonArray dates = data.value("date").toArray();
    if (dates.isEmpty())
        badRequest(QStringLiteral("\"date\" must be a list of dates"));
    QList<qint64> result;
    for (const QJsonValue &date : dates) {
        const double ms = date.toDouble(NAN);
        if (!date.isDouble() || std::trunc(ms) != ms || std::abs(ms) > 1e15)
            badRequest(QStringLiteral("each date must be whole milliseconds"));
        if (ms < double(FirstDateMs) || ms >= double(EndDateMs))
            badRequest(QStringLiteral("each date must fall between 1900-01-01 and 2200-12-31 (UTC)"));
        result.append(qint64(ms));
    }
    return result;
}

// A new entry is live: one stored archived would be left out of every list and page while a
// write counted it. Archiving is "ledger.archive" (or "replaces"); the client sends false.
void requireLive(const QJsonObject &record)
{
    const QJsonValue archived = record.value("archived");
    if (!archived.isUndefined() && !archived.isNull() && archived != QJsonValue(false))
        badRequest(QStringLiteral("a new ledger entry cannot be archived; \"ledger.archive\" archives one"));
}

// The "_employees" items, or one empty item when the template stands alone.
QJsonArray itemsOf(const QJsonObject &data)
{
    const QJsonValue items = data.value("_employees");
    if (items.isUndefined() || items.isNull())
        return {QJsonObject()};
    if (!items.isArray() || items.toArray().isEmpty())
        badRequest(QStringLiteral("\"_employees\" must be a list of items"));
    for (const QJsonValue &item : items.toArray()) {
        if (!item.isObject())
            badRequest(QStringLiteral("\"_employees\" must be a list of items"));
    }
    return items.toArray();
}

QJsonArray idsOf(const QJsonValue &ids, const char *member)
{
    if (!ids.isArray())
        badRequest(QStringLiteral("\"%1\" must be a list of ledger ids").arg(QLatin1String(member)));
    return ids.toArray();
}

QJsonObject storedLedgerRecord(RequestContext &ctx, const QJsonValue &id)
{
    const std::optional<RecordAddress> address = StoreScan::address(ctx.domain(), id.toString());
    if (!id.isString() || !address || address->collection != LedgerCollection)
        badRequest(QStringLiteral("not a ledger id"));
    std::optional<QJsonObject> stored = ctx.transaction().get(*address);
    if (!stored)
        throw ServiceError(ErrorCode::NotFound, QStringLiteral("no such ledger record"));
    return *stored;
}

} // namespace

namespace LedgerWriter {

QJsonValue write(RequestContext &ctx, const QJsonObject &data)
{
    QJsonObject base = data.value("record").toObject();
    // An edit names the "_rev" of the entry it replaces, as it was loaded.
    const QJsonObject loaded{{"_rev", base.value("_rev")}};
    for (const char *member : {"_id", "_key", "_rev", "from_balance", "to_balance"})
        base.remove(QLatin1String(member));
    requireLive(base);
    const QList<qint64> dates = datesOf(data);
    const QList<TimesheetDays::Window> windows = TimesheetDays::windowsOf(dates, data.value("days"));
    const QJsonArray items = itemsOf(data);
    if (dates.size() * items.size() > MaxRecordsPerWrite)
        badRequest(QStringLiteral("too many records in one request"));

    LedgerUpdate update(ctx);
    const QJsonValue replaces = data.value("replaces");
    const QJsonArray replaced = replaces.isUndefined() ? QJsonArray() : idsOf(replaces, "replaces");
    // An edit (one entry in place of one) is allowed as a whole. Anything else is as many archives
    // and new entries, each allowed by its kind: the edit key deletes nothing and adds nothing.
    const bool edit = replaced.size() == 1 && dates.size() * items.size() == 1;
    if (edit)
        WritePermissions::require(ctx, WritePermissions::Write::LedgerEdit);
    const QString callerEmployee = ctx.userRecord().value("user_id").toString();
    QList<QJsonObject> archived;
    for (const QJsonValue &id : replaced) {
        const QJsonObject stored = storedLedgerRecord(ctx, id);
        // An entry replaced or deleted meanwhile is not replaced again: the write is stale (or sent
        // twice) and would count its amount a second time.
        if (stored.value("archived").toBool())
            throw ServiceError(ErrorCode::Conflict,
                               QStringLiteral("the replaced entry was changed or deleted"));
        if (edit)
            RecordWriter::requireRevision(loaded, stored);
        else
            WritePermissions::require(ctx, WritePermissions::archiveWrite(stored));
        update.archive(stored);
        archived.append(stored);
    }

    EndpointCheck endpoints(ctx);
    QStringList named{base.value("_from").toString(), base.value("_to").toString()};
    for (const QJsonValue &item : items)
        named << item.toObject().value("_from").toString();
    endpoints.preload(named);
    // The records as they will be stored, one per item (each then stored once per date).
    QList<QJsonObject> records;
    QSet<QString> employees; // of the timesheet entries among them
    for (const QJsonValue &item : items) {
        QJsonObject record = base;
        const QJsonObject values = item.toObject();
        for (const char *member : {"_from", "hourly_wage", "value", "currency"}) {
            if (values.contains(QLatin1String(member)))
                record.insert(QLatin1String(member), values.value(QLatin1String(member)));
        }
        if (record.value("currency").isNull() || record.value("currency").isUndefined())
            record.insert("currency", QStringLiteral("TRY"));
        checkRecord(record, endpoints);
        if (!edit)
            WritePermissions::require(ctx, WritePermissions::ledgerWrite(record, callerEmployee));
        // Stored in the unit the balances are summed in, so that entries and balances agree.
        record.insert("value", MoneySum::fromUnits(*MoneySum::toUnits(record.value("value"))));
        if (TimesheetDays::isTimesheet(record))
            employees.insert(record.value("_from").toString());
        records.append(record);
    }
    // Timesheet entries take each employee's day once, whatever the write's shape.
    std::optional<TimesheetDays> days;
    if (!employees.isEmpty())
        days.emplace(ctx, dates, windows, employees, archived);
    qsizetype adding = 0;
    for (QJsonObject &record : records) {
        const bool timesheet = days && TimesheetDays::isTimesheet(record);
        for (qsizetype d = 0; d < dates.size(); ++d) {
            if (timesheet && !days->claim(record.value("_from").toString(), d))
                continue;
            record.insert("date", dates.at(d));
            update.add(record);
            ++adding;
        }
    }
    // Every item left out: nothing to store. The answer names them.
    if (adding == 0)
        return QJsonObject{{"left_out", days ? days->leftOut() : QJsonArray()}};
    const LedgerUpdate::Outcome outcome = update.apply();
    QJsonObject answer = ctx.service().present(LedgerCollection, outcome.added.first().toObject());
    if (days && !days->leftOut().isEmpty())
        answer.insert("left_out", days->leftOut());
    return answer;
}

QJsonValue archive(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonValue collection = data.value("collection");
    if (!collection.isUndefined() && collection != QJsonValue(LedgerCollection))
        badRequest(QStringLiteral("only ledger records are archived here"));
    const QJsonArray ids = idsOf(data.value("ids"), "ids");
    if (ids.isEmpty())
        badRequest(QStringLiteral("\"ids\" must name at least one record"));
    DomainLock::take(ctx.transaction(), ctx.domain());
    LedgerUpdate update(ctx);
    for (const QJsonValue &id : ids) {
        const QJsonObject stored = storedLedgerRecord(ctx, id);
        WritePermissions::require(ctx, WritePermissions::archiveWrite(stored));
        update.archive(stored);
    }
    const LedgerUpdate::Outcome outcome = update.apply();
    return ctx.service().present(LedgerCollection, outcome.archived.first().toObject());
}

} // namespace LedgerWriter

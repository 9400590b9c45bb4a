/*
 * Keeps the balances on projects, project-contractor links, contractors, accounts and employees in
 * step with the ledger and work items inside one request. Records are read once into m_records
 * through current() or preload(), and that copy is what later steps read. Each refresh recomputes
 * its sums, and store() writes a record only when a balance really differs, giving it a new "_rev"
 * and tracking it. push() then sends each tracked record once, in its latest version, grouped by
 * collection. refreshLink() chains into refreshContractor(), so a link's change reaches its
 * contractor.
 */
#include "ledger/entity_balances.h"

#include "ledger/ledger_index.h"
#include "protocol/request_context.h"
#include "random_key.h"
#include "store/record_store.h"
#include "store/store_scan.h"

#include <QJsonArray>

namespace {

// An "_id" is "<collection>/<key>": "projects/p1" gives "projects".
QString collectionOf(const QString &id)
{
    return id.section(u'/', 0, 0);
}

} // namespace

EntityBalances::EntityBalances(RequestContext &ctx) : m_ctx(ctx) {}

void EntityBalances::preload(const QStringList &ids)
{
    const QHash<QString, QJsonObject> found = StoreScan::byIds(m_ctx.transaction(), m_ctx.domain(), ids);
    for (auto it = found.begin(); it != found.end(); ++it) {
        // A record already held may be a newer version this request wrote, so the stored copy must
        // not replace it.
        if (!m_records.contains(it.key()))
            m_records.insert(it.key(), *it);
    }
}

void EntityBalances::track(const QString &collection, const QJsonObject &record)
{
    const QString id = record.value("_id").toString();
    m_records.insert(id, record);
    // A second write of the same record only updates m_records, so push() still sends it once, in
    // its first-change position.
    if (!m_pushes.contains(qMakePair(collection, id)))
        m_pushes.append({collection, id});
}

std::optional<QJsonObject> EntityBalances::current(const QString &collection, const QString &id)
{
    // An id from another collection, such as "accounts/a1" asked for as a project, counts as
    // absent.
    if (collectionOf(id) != collection)
        return std::nullopt;
    if (const auto it = m_records.constFind(id); it != m_records.constEnd())
        return *it;
    // With no address or no stored record, the result is nothing and nothing is cached.
    const std::optional<RecordAddress> address = StoreScan::address(m_ctx.domain(), id);
    const std::optional<QJsonObject> stored = address ? m_ctx.transaction().get(*address) : std::nullopt;
    if (stored)
        m_records.insert(id, *stored);
    return stored;
}

void EntityBalances::refreshEndpoint(const QString &id, const MoneySum &ledgerTotal)
{
    const QString collection = collectionOf(id);
    if (collection == u"projects") {
        refreshProject(id);
    } else if (collection == u"project_contractors") {
        refreshLink(id);
    } else if (collection == u"accounts" || collection == u"employees") {
        // ledgerTotal is used only for accounts and employees; ids of any other collection are
        // ignored.
        if (const std::optional<QJsonObject> record = current(collection, id))
            store(collection, *record, {{"balance", ledgerTotal}});
    }
}

void EntityBalances::refreshProject(const QString &id)
{
    const std::optional<QJsonObject> project = current(QStringLiteral("projects"), id);
    if (!project)
        return;
    MoneySum balance;
    balance.add(projectCurrency(id),
                workItemsTotal(QStringLiteral("(r.project_id == @id) AND (r.type == \"project\") AND "
                                              "(r.archived != true)"),
                               id));
    // delta() is negative for a value leaving the project, so a payment of 300 out of it lowers
    // the balance by 300.
    const QList<QJsonObject> out =
        scan(QStringLiteral("ledger"), QStringLiteral("(r._from == @id) AND (r.archived != true)"), id);
    for (const QJsonObject &entry : out) {
        if (entry.value("tags").toArray().contains(QStringLiteral("payment")))
            balance.add(LedgerIndex::currencyOf(entry), LedgerIndex::delta(entry, id));
    }
    store(QStringLiteral("projects"), *project, {{"balance", balance}});
}

void EntityBalances::refreshLink(const QString &id)
{
    const std::optional<QJsonObject> link = current(QStringLiteral("project_contractors"), id);
    if (!link)
        return;
    MoneySum due;
    due.add(
        projectCurrency(link->value("project_id").toString()),
        workItemsTotal(QStringLiteral("(r.project_contractor_id == @id) AND (r.type == \"contractor\") AND "
                                      "(r.archived != true)"),
                       id));
    MoneySum paid;
    const QList<QJsonObject> in =
        scan(QStringLiteral("ledger"), QStringLiteral("(r._to == @id) AND (r.archived != true)"), id);
    for (const QJsonObject &entry : in)
        paid.add(LedgerIndex::currencyOf(entry), LedgerIndex::delta(entry, id));
    store(QStringLiteral("project_contractors"), *link,
          {{"total_due", due}, {"total_paid", paid}, {"balance", due - paid}});
    // The link's new balance is put first, so the contractor is recomputed after it rather than
    // before.
    refreshContractor(link->value("contractor_id").toString());
}

void EntityBalances::refreshContractor(const QString &id)
{
    const std::optional<QJsonObject> contractor = current(QStringLiteral("contractors"), id);
    if (!contractor)
        return;
    MoneySum balance;
    const QList<QJsonObject> links =
        scan(QStringLiteral("project_contractors"),
             QStringLiteral("(r.contractor_id == @id) AND (r.archived != true)"), id);
    for (const QJsonObject &link : links) {
        const MoneySum linkBalance = MoneySum::fromBalance(link.value("balance").toObject());
        // Balances are added currency by currency across links, never converted.
        for (const QString &currency : MoneySum::currencies())
            balance.add(currency, linkBalance.units(currency));
    }
    store(QStringLiteral("contractors"), *contractor, {{"balance", balance}});
}

void EntityBalances::push()
{
    QList<QString> collections;
    QHash<QString, QJsonArray> records;
    for (const auto &[collection, id] : std::as_const(m_pushes)) {
        if (!records.contains(collection))
            collections.append(collection);
        records[collection].append(m_records.value(id));
    }
    for (const QString &collection : std::as_const(collections)) {
        const QJsonArray &list = records[collection];
        // A collection with one changed record is pushed as that object, and several as an array.
        // Only the push list is cleared; m_records keeps its versions.
        m_ctx.push(collection, list.size() == 1 ? list.first() : QJsonValue(list));
    }
    m_pushes.clear();
}

QList<QJsonObject> EntityBalances::scan(const QString &collection, const QString &conditionText,
                                        const QString &id)
{
    return StoreScan::byId(m_ctx.transaction(), m_ctx.domain(), collection, conditionText, id);
}

QString EntityBalances::projectCurrency(const QString &projectId)
{
    const std::optional<QJsonObject> project = current(QStringLiteral("projects"), projectId);
    const QString currency = project ? project->value("default_currency").toString() : QString();
    // A missing project or an unknown "default_currency" falls back to "TRY".
    return MoneySum::isCurrency(currency) ? currency : QStringLiteral("TRY");
}

qint64 EntityBalances::workItemsTotal(const QString &conditionText, const QString &id)
{
    qint64 total = 0;
    for (const QJsonObject &item : scan(QStringLiteral("task"), conditionText, id))
        total = MoneySum::plus(total, MoneySum::toUnits(item.value("amount")).value_or(0));
    return total;
}

void EntityBalances::store(const QString &collection, QJsonObject record,
                           const QHash<QString, MoneySum> &balances)
{
    bool changed = false;
    for (auto it = balances.begin(); it != balances.end(); ++it) {
        // The contains() check makes an absent field get written, even when the computed sum
        // equals what reading the missing field yields.
        if (MoneySum::fromBalance(record.value(it.key()).toObject()) == *it && record.contains(it.key()))
            continue;
        record.insert(it.key(), it->toBalance());
        changed = true;
    }
    // With every balance unchanged, nothing is written, no new "_rev" is made and nothing is
    // pushed.
    if (!changed)
        return;
    record.insert("_rev", RandomKey::make());
    // The "_rev" is replaced before the put, and the record is tracked only after it, so push()
    // sends the version that was stored.
    m_ctx.transaction().put(*StoreScan::address(m_ctx.domain(), record.value("_id").toString()), record);
    track(collection, record);
}

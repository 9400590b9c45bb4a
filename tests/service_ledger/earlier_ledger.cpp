/*
 * Writes ledgers straight into the store in the shapes an earlier release left, then checks what
 * the service answers about them. seed and seedBalancesInEntries each fill a company in one store
 * transaction, and only the second also stores a format (1). unbuilt reads the stored format and
 * each endpoint's ledger_totals record to tell which endpoints still lack a build stamp.
 * wrongBalances recomputes running balances from the stored live entries in a fixed date order. It
 * then compares a sample of them with what collection.filter answers through a TestClient.
 */
#include "earlier_ledger.h"

#include "ledger/ledger_upgrade.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <tuple>

void EarlierLedger::seed(TestService &service, const QString &domain)
{
    // Eight entries per month, three days apart. For example, i = 9 falls in month 9 / 8 = 1 at
    // day offset 9 % 8 * 3 = 3, which is 4 February 1900. The 19200 entries span 2400 months.
    constexpr int PerMonth = 8;
    const qsizetype employees = Endpoints.size() - 1;
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // Cash and bank start at zero and no entry moves them, so their records are written with a TRY
    // balance of 0.
    QHash<QString, qint64> balances{{"accounts/cash", 0}, {"accounts/bank", 0}};
    for (int i = 0; i < Entries; ++i) {
        const QString key = QStringLiteral("u%1").arg(i);
        // The other four endpoints send in turn, and every entry goes to Endpoints.first(). For
        // example, i = 5 comes from Endpoints.at(1 + 5 % 4), which is employees/e1.
        const QString &from = Endpoints.at(1 + i % employees);
        const QDate day = QDate(1900, 1, 1).addMonths(i / PerMonth).addDays(i % PerMonth * 3);
        // Noon UTC keeps each entry well inside its UTC day. Days before 1970 give negative
        // milliseconds.
        const qint64 date = QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
        // Whole values cycle from 1 to 7, so every balance below stays an integer.
        const int value = 1 + i % 7;
        transaction->put({domain, "ledger", key}, {{"_id", "ledger/" + key},
                                                   {"_key", key},
                                                   {"_from", from},
                                                   {"_to", Endpoints.first()},
                                                   {"value", value},
                                                   {"currency", "TRY"},
                                                   {"date", date},
                                                   {"created_at", date}});
        // The sender loses the value and the claims account gains it, which builds the balance
        // each record below keeps.
        balances[from] -= value;
        balances[Endpoints.first()] += value;
    }
    for (auto it = balances.cbegin(); it != balances.cend(); ++it) {
        // An id such as accounts/cash splits into the collection accounts and the key cash.
        const QString key = it.key().section(u'/', 1);
        transaction->put({domain, it.key().section(u'/', 0, 0), key},
                         {{"_id", it.key()},
                          {"_key", key},
                          {"name", it.key()},
                          {"balance", QJsonObject{{"TRY", double(*it)}}}});
    }
    transaction->commit();
}

QList<QJsonObject> EarlierLedger::seedBalancesInEntries(TestService &service, const QString &domain,
                                                        QList<QJsonObject> entries)
{
    // Orders by date, then created_at, then _key, so entries sharing a date and creation time
    // still get one fixed order for the running balances.
    std::sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto key = [](const QJsonObject &r) {
            return std::make_tuple(r["date"].toInteger(), r["created_at"].toInteger(), r["_key"].toString());
        };
        return key(a) < key(b);
    });
    QHash<QString, QHash<QString, qint64>> running; // endpoint → currency → units
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (QJsonObject &entry : entries) {
        // Archived entries are stored without balances and leave the running sums as they were.
        if (!entry["archived"].toBool()) {
            const QString currency = entry["currency"].toString();
            // Sums are kept as integers in ten-thousandths, so a value of 3 is 30000 units. A
            // first entry from an endpoint then gives its sender -30000, stored as from_balance
            // -3.
            const qint64 units = entry["value"].toInteger() * 10000;
            // The compound assignment both updates the endpoint's running sum and yields the value
            // stored after the entry.
            entry.insert("from_balance",
                         double(running[entry["_from"].toString()][currency] -= units) / 10000);
            entry.insert("to_balance", double(running[entry["_to"].toString()][currency] += units) / 10000);
        }
        // Every entry is stored under its own _key, archived ones included.
        transaction->put({domain, "ledger", entry["_key"].toString()}, entry);
    }
    // Only endpoints of live entries get a record, with one member per currency they moved.
    for (auto endpoint = running.cbegin(); endpoint != running.cend(); ++endpoint) {
        QJsonObject balance;
        for (auto it = endpoint->cbegin(); it != endpoint->cend(); ++it)
            balance.insert(it.key(), double(*it) / 10000);
        const QString &id = endpoint.key();
        transaction->put({domain, id.section(u'/', 0, 0), id.section(u'/', 1)},
                         {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}, {"balance", balance}});
    }
    // The format is written in the same transaction, so the entries and the format are committed
    // together.
    LedgerUpgrade::storeFormat(*transaction, 1);
    transaction->commit();
    // Answers the entries in sorted order, with the balances inserted into the live ones.
    return entries;
}

QStringList EarlierLedger::unbuilt(TestService &service, const QString &domain)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // While the stored format is below LedgerUpgrade::Format, every endpoint counts as unbuilt,
    // whatever totals records exist.
    if (LedgerUpgrade::storedFormat(*transaction) < LedgerUpgrade::Format)
        return Endpoints;
    QStringList unbuilt;
    for (const QString &endpoint : Endpoints) {
        // A missing totals record reads as an empty object, so its empty build also marks the
        // endpoint unbuilt.
        if (transaction->get({domain, "ledger_totals", endpoint})
                .value_or(QJsonObject())
                .value("build")
                .toString()
                .isEmpty())
            unbuilt << endpoint;
    }
    return unbuilt;
}

QStringList EarlierLedger::wrongBalances(TestService &service, const QString &domain, const QByteArray &token)
{
    QList<QJsonObject> entries;
    {
        // The transaction lives only in this block, so it has ended before the requests to the
        // service below.
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        // No condition and a limit of ten million read the whole ledger collection.
        for (const StoredRecord &record :
             transaction->select(domain, "ledger", nullptr, 0, 10000000).records) {
            if (!record.document.value("archived").toBool())
                entries.append(record.document);
        }
    }
    // Date, created_at and _key give one fixed order for the recomputation, with ties broken by
    // key.
    std::sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto key = [](const QJsonObject &r) {
            return std::make_tuple(r.value("date").toInteger(), r.value("created_at").toInteger(),
                                   r.value("_key").toString());
        };
        return key(a) < key(b);
    });
    QHash<QString, qint64> running;
    QHash<QString, int> seen;
    QHash<QString, std::pair<qint64, qint64>> expected; // id → from, to
    QSet<QString> sample;
    QHash<QString, QString> lastOf;
    for (const QJsonObject &entry : std::as_const(entries)) {
        const QString id = entry.value("_id").toString();
        const qint64 value = entry.value("value").toInteger();
        const QString from = entry.value("_from").toString(), to = entry.value("_to").toString();
        // Running sums are kept in whole units. For example, an entry of 5 from e0 when e0 stands
        // at -10 and claims at 40 expects -15 and 45.
        expected.insert(id, {running[from] -= value, running[to] += value});
        for (const QString &endpoint : {from, to}) {
            // The post-increment samples an endpoint's 1st, 501st, 1001st and so on entries,
            // counted over both of its ends.
            if (seen[endpoint]++ % 500 == 0)
                sample.insert(id);
            lastOf.insert(endpoint, id);
        }
        // Seeded keys start with u, so any other id was written through the service and is always
        // checked.
        if (!id.startsWith(QStringLiteral("ledger/u")))
            sample.insert(id);
    }
    // Adds each endpoint's last live entry to the sample.
    for (const QString &id : std::as_const(lastOf))
        sample.insert(id);
    TestClient client(service.url(), token);
    QStringList wrong;
    for (const QString &id : std::as_const(sample)) {
        const auto reply = client.run(
            "collection.filter",
            {{"collection", "ledger"}, {"query", "r._id == @id"}, {"vars", QJsonObject{{"id", id}}}});
        // An id the filter does not find gives an empty object, whose balances read as 0.
        const QJsonObject answered = reply.object().value("result").toArray().at(0).toObject();
        const auto [from, to] = expected.value(id);
        // The comparison is exact because the expected values are whole numbers.
        if (answered.value("from_balance").toDouble() != double(from) ||
            answered.value("to_balance").toDouble() != double(to))
            wrong << QStringLiteral("%1: answered %2 / %3, recomputed %4 / %5")
                         .arg(id)
                         .arg(answered.value("from_balance").toDouble())
                         .arg(answered.value("to_balance").toDouble())
                         .arg(from)
                         .arg(to);
    }
    return wrong;
}

/*
 * Recomputes a company's balances from its stored records, all read through one store transaction,
 * and lists each stored or answered value that differs. Amounts are compared per currency as
 * integers in ten-thousandths. Ledger running balances are rebuilt per endpoint after LedgerIndex
 * fills each live entry. The final endpoint totals are checked against accounts and employees.
 * Payments out of an endpoint feed project balances, and values into it feed project-contractor
 * totals. Live project-contractor balances are then summed per contractor.
 */
#include "balance_check.h"

#include "ledger/ledger_index.h"
#include "store/record_store.h"

#include <cmath>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// compareBalance checks only these currencies; a stored balance in any other currency is never
// compared.
const QStringList Currencies{"TRY", "AZN", "PLN", "USD", "EUR"};

qint64 units(const QJsonValue &amount)
{
    // Scales to integer ten-thousandths with rounding, e.g. 12.34567 becomes 123457; a missing or
    // non-number value becomes 0.
    return std::llround(amount.toDouble() * 10000);
}

using Totals = QHash<QString, qint64>; // by currency, in 1/10,000

QString currencyOf(const QJsonObject &record)
{
    // A record without a currency counts as TRY.
    return record.value("currency").toString(QStringLiteral("TRY"));
}

bool live(const QJsonObject &record)
{
    // Only an archived value of exactly true excludes a record; false, missing or non-boolean
    // values count as live.
    return record.value("archived") != QJsonValue(true);
}

void compareBalance(const QJsonObject &record, const QString &member, const Totals &expected,
                    QStringList &mismatches)
{
    // A missing member gives an empty object, so every currency reads as 0; a currency absent from
    // expected also reads as 0.
    const QJsonObject balance = record.value(member).toObject();
    for (const QString &currency : Currencies) {
        if (units(balance.value(currency)) != expected.value(currency)) {
            mismatches << QStringLiteral("%1 %2 %3: stored %4, recomputed %5")
                              .arg(record.value("_id").toString(), member, currency)
                              .arg(balance.value(currency).toDouble())
                              .arg(expected.value(currency) / 10000.0);
        }
    }
}

} // namespace

QStringList BalanceCheck::mismatches(RecordStore &store, const QString &domain)
{
    const std::unique_ptr<StoreTransaction> transaction = store.begin();
    // Returns the documents of every record that the select call yields for the collection, with
    // 10000000 as its last argument.
    const auto all = [&](const QString &collection) {
        QJsonArray records;
        for (const StoredRecord &record :
             transaction->select(domain, collection, nullptr, 0, 10000000).records)
            records.append(record.document);
        return records;
    };
    QStringList mismatches;
    // Running balances: each endpoint's live records in order of date, "created_at" and key.
    // The running balances are those the service answers for the records, worked out as it does
    // for a page.
    QList<QJsonObject> entries;
    for (const QJsonValue &value : all("ledger")) {
        if (live(value.toObject()))
            entries.append(value.toObject());
    }
    LedgerIndex index(*transaction, domain);
    index.prepare(entries, LedgerIndex::Read);
    QHash<QString, QList<QJsonObject>> byEndpoint;
    for (QJsonObject &record : entries) {
        // Each entry is filled before it is copied, so both endpoint lists see the filled members;
        // every entry is listed once under its _from and once under its _to.
        index.fill(record);
        byEndpoint[record.value("_from").toString()].append(record);
        byEndpoint[record.value("_to").toString()].append(record);
    }
    QHash<QString, Totals> ledgerTotals;
    QHash<QString, Totals> paidInto;    // values into an endpoint
    QHash<QString, Totals> paymentsOut; // values out of an endpoint tagged "payment"
    for (auto it = byEndpoint.begin(); it != byEndpoint.end(); ++it) {
        // The tuple key orders by date, then created_at, then _key; e.g. two entries with the same
        // date and created_at are ordered by their _key strings.
        std::sort(it->begin(), it->end(), [](const QJsonObject &a, const QJsonObject &b) {
            const auto key = [](const QJsonObject &r) {
                return std::make_tuple(r.value("date").toInteger(), r.value("created_at").toInteger(),
                                       r.value("_key").toString());
            };
            return key(a) < key(b);
        });
        Totals &running = ledgerTotals[it.key()];
        for (const QJsonObject &record : std::as_const(*it)) {
            // An entry whose _from is this endpoint is money going out and lowers the running
            // total; e.g. 100 TRY in and then 30 out read 1000000 and then 700000 units.
            const bool out = record.value("_from").toString() == it.key();
            const qint64 value = units(record.value("value"));
            running[currencyOf(record)] += out ? -value : value;
            if (out && record.value("tags").toArray().contains(QStringLiteral("payment")))
                paymentsOut[it.key()][currencyOf(record)] += value;
            if (!out)
                paidInto[it.key()][currencyOf(record)] += value;
            // Checks the stored balance on this endpoint's side against the running total just
            // after this entry, in the entry's currency.
            const QString member = out ? "from_balance" : "to_balance";
            if (units(record.value(member)) != running.value(currencyOf(record)))
                mismatches << QStringLiteral("%1 %2: answered %3, recomputed %4")
                                  .arg(record.value("_id").toString(), member)
                                  .arg(record.value(member).toDouble())
                                  .arg(running.value(currencyOf(record)) / 10000.0);
        }
    }

    // Accounts and employees must hold the final running total of the endpoint with their _id; one
    // with no live entries expects 0 in every currency.
    for (const char *collection : {"accounts", "employees"}) {
        for (const QJsonValue &record : all(collection))
            compareBalance(record.toObject(), "balance", ledgerTotals.value(record["_id"].toString()),
                           mismatches);
    }

    QHash<QString, QString> projectCurrency;
    // A project without a default currency counts as TRY.
    for (const QJsonValue &project : all("projects"))
        projectCurrency.insert(project["_id"].toString(), project["default_currency"].toString("TRY"));
    QHash<QString, qint64> itemsOfProject, itemsOfLink;
    // Only live task items count; project items are summed per project_id and contractor items per
    // project_contractor_id, whatever their currency.
    for (const QJsonValue &value : all("task")) {
        const QJsonObject item = value.toObject();
        if (!live(item))
            continue;
        if (item["type"] == QJsonValue("project"))
            itemsOfProject[item["project_id"].toString()] += units(item["amount"]);
        if (item["type"] == QJsonValue("contractor"))
            itemsOfLink[item["project_contractor_id"].toString()] += units(item["amount"]);
    }
    for (const QJsonValue &value : all("projects")) {
        const QString id = value["_id"].toString();
        Totals balance;
        // A project's balance is its project items, in its default currency, minus the values
        // tagged payment that left the project's endpoint, per currency.
        balance[projectCurrency.value(id)] += itemsOfProject.value(id);
        for (const QString &currency : Currencies)
            balance[currency] -= paymentsOut.value(id).value(currency);
        compareBalance(value.toObject(), "balance", balance, mismatches);
    }
    QHash<QString, Totals> contractorBalance;
    for (const QJsonValue &value : all("project_contractors")) {
        const QString id = value["_id"].toString();
        Totals due, balance;
        // Due is kept in the project's currency, or TRY when the project is unknown; balance is
        // due minus paid per currency, e.g. due 500 and paid 200 give 300.
        due[projectCurrency.value(value["project_id"].toString(), "TRY")] += itemsOfLink.value(id);
        for (const QString &currency : Currencies) {
            balance[currency] = due.value(currency) - paidInto.value(id).value(currency);
            // An archived link is still checked itself, but it is left out of its contractor's
            // total.
            if (live(value.toObject()))
                contractorBalance[value["contractor_id"].toString()][currency] += balance[currency];
        }
        compareBalance(value.toObject(), "total_due", due, mismatches);
        compareBalance(value.toObject(), "total_paid", paidInto.value(id), mismatches);
        compareBalance(value.toObject(), "balance", balance, mismatches);
    }
    // A contractor with no live links expects 0 in every currency.
    for (const QJsonValue &value : all("contractors"))
        compareBalance(value.toObject(), "balance", contractorBalance.value(value["_id"].toString()),
                       mismatches);
    return mismatches;
}

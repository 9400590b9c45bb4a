#include "ledger_fixture.h"

#include "store/record_store.h"

#include <cmath>
#include <QJsonDocument>
#include <QTest>

namespace {

const QStringList Currencies{"TRY", "AZN", "PLN", "USD", "EUR"};

qint64 units(const QJsonValue &amount)
{
    return std::llround(amount.toDouble() * 10000);
}

using Totals = QHash<QString, qint64>; // by currency, in 1/10,000

QString currencyOf(const QJsonObject &record)
{
    return record.value("currency").toString(QStringLiteral("TRY"));
}

bool live(const QJsonObject &record)
{
    return record.value("archived") != QJsonValue(true);
}

void compareBalance(const QJsonObject &record, const QString &member, const Totals &expected,
                    QStringList &mismatches)
{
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

LedgerFixture::LedgerFixture()
    : m_service(std::make_unique<TestService>()), service(*m_service), client(service.url(), service.token()),
      socket(service.url())
{
    for (const char *account : {"main", "claims", "other_revenues", "other_expenses", "bank"})
        seed({{"_id", QStringLiteral("accounts/%1").arg(account)}, {"name", account}});
    for (const char *employee : {"ali", "ayse", "veli"})
        seed({{"_id", QStringLiteral("employees/%1").arg(employee)}, {"name", employee}});
    seed({{"_id", "projects/villa"}, {"name", "Villa"}, {"default_currency", "EUR"}});
    seed({{"_id", "projects/okul"}, {"name", "Okul"}});
    seed({{"_id", "contractors/usta"}, {"name", "Usta"}});
    seed({{"_id", "project_contractors/villa_usta"},
          {"project_id", "projects/villa"},
          {"contractor_id", "contractors/usta"}});
    seed({{"_id", "task/not_an_endpoint"}, {"name", "Sıva"}});
    if (!socket.authenticate(service.token()))
        qFatal("the push socket did not authenticate");
}

LedgerFixture::~LedgerFixture()
{
    m_service.reset();
}

void LedgerFixture::seed(QJsonObject record)
{
    record.insert("_key", record.value("_id").toString().section(u'/', 1));
    service.seed(service.company().domain, record);
}

void LedgerFixture::seed(const QList<QJsonObject> &records)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (QJsonObject record : records) {
        const QString id = record.value("_id").toString();
        record.insert("_key", id.section(u'/', 1));
        transaction->put({service.company().domain, id.section(u'/', 0, 0), id.section(u'/', 1)}, record);
    }
    transaction->commit();
}

QJsonObject LedgerFixture::stored(const QString &id)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    return transaction->get({service.company().domain, id.section(u'/', 0, 0), id.section(u'/', 1)})
        .value_or(QJsonObject());
}

QJsonArray LedgerFixture::all(const QString &collection)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QJsonArray records;
    for (const StoredRecord &record :
         transaction->select(service.company().domain, collection, nullptr, 0, 1000000).records)
        records.append(record.document);
    return records;
}

TestClient::Reply LedgerFixture::write(const QString &collection, const QJsonObject &record,
                                       const QJsonObject &extra)
{
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    return client.run("record.new", data);
}

TestClient::Reply LedgerFixture::book(const QString &from, const QString &to, double value,
                                      const QString &currency, qint64 date, const QJsonArray &tags)
{
    return write("ledger",
                 {{"_from", from}, {"_to", to}, {"value", value}, {"currency", currency}, {"tags", tags}},
                 {{"date", QJsonArray{date}}});
}

TestClient::Reply LedgerFixture::archive(const QStringList &ids)
{
    return client.run("ledger.archive", {{"ids", QJsonArray::fromStringList(ids)}});
}

TestClient::Reply LedgerFixture::query(const QString &key, const QJsonObject &vars)
{
    return client.run("query.named", {{"query_key", key}, {"vars", vars}});
}

QList<QJsonArray> LedgerFixture::frames()
{
    QList<QJsonArray> result;
    for (QString frame = socket.next(300); !frame.isEmpty(); frame = socket.next(300))
        result.append(QJsonDocument::fromJson(frame.toUtf8()).array());
    return result;
}

QHash<QString, QJsonObject> LedgerFixture::pushed(const QList<QJsonArray> &frames, const QString &tag)
{
    QHash<QString, QJsonObject> records;
    for (const QJsonArray &frame : frames) {
        if (frame.at(0).toString() != tag)
            continue;
        const QJsonValue payload = frame.at(1);
        for (const QJsonValue &record : payload.isArray() ? payload.toArray() : QJsonArray{payload})
            records.insert(record.toObject().value("_id").toString(), record.toObject());
    }
    return records;
}

QStringList LedgerFixture::balanceMismatches()
{
    QStringList mismatches;
    // Running balances: each endpoint's live records in order of date, "created_at" and key.
    QHash<QString, QList<QJsonObject>> byEndpoint;
    for (const QJsonValue &value : all("ledger")) {
        const QJsonObject record = value.toObject();
        if (!live(record))
            continue;
        byEndpoint[record.value("_from").toString()].append(record);
        byEndpoint[record.value("_to").toString()].append(record);
    }
    QHash<QString, Totals> ledgerTotals;
    QHash<QString, Totals> paidInto;    // values into an endpoint
    QHash<QString, Totals> paymentsOut; // values out of an endpoint tagged "payment"
    for (auto it = byEndpoint.begin(); it != byEndpoint.end(); ++it) {
        std::sort(it->begin(), it->end(), [](const QJsonObject &a, const QJsonObject &b) {
            const auto key = [](const QJsonObject &r) {
                return std::make_tuple(r.value("date").toInteger(), r.value("created_at").toInteger(),
                                       r.value("_key").toString());
            };
            return key(a) < key(b);
        });
        Totals &running = ledgerTotals[it.key()];
        for (const QJsonObject &record : std::as_const(*it)) {
            const bool out = record.value("_from").toString() == it.key();
            const qint64 value = units(record.value("value"));
            running[currencyOf(record)] += out ? -value : value;
            if (out && record.value("tags").toArray().contains(QStringLiteral("payment")))
                paymentsOut[it.key()][currencyOf(record)] += value;
            if (!out)
                paidInto[it.key()][currencyOf(record)] += value;
            const QString member = out ? "from_balance" : "to_balance";
            if (units(record.value(member)) != running.value(currencyOf(record)))
                mismatches << QStringLiteral("%1 %2: stored %3, recomputed %4")
                                  .arg(record.value("_id").toString(), member)
                                  .arg(record.value(member).toDouble())
                                  .arg(running.value(currencyOf(record)) / 10000.0);
        }
    }

    for (const char *collection : {"accounts", "employees"}) {
        for (const QJsonValue &record : all(collection))
            compareBalance(record.toObject(), "balance", ledgerTotals.value(record["_id"].toString()),
                           mismatches);
    }

    QHash<QString, QString> projectCurrency;
    for (const QJsonValue &project : all("projects"))
        projectCurrency.insert(project["_id"].toString(), project["default_currency"].toString("TRY"));
    QHash<QString, qint64> itemsOfProject, itemsOfLink;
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
        balance[projectCurrency.value(id)] += itemsOfProject.value(id);
        for (const QString &currency : Currencies)
            balance[currency] -= paymentsOut.value(id).value(currency);
        compareBalance(value.toObject(), "balance", balance, mismatches);
    }
    QHash<QString, Totals> contractorBalance;
    for (const QJsonValue &value : all("project_contractors")) {
        const QString id = value["_id"].toString();
        Totals due, balance;
        due[projectCurrency.value(value["project_id"].toString(), "TRY")] += itemsOfLink.value(id);
        for (const QString &currency : Currencies) {
            balance[currency] = due.value(currency) - paidInto.value(id).value(currency);
            if (live(value.toObject()))
                contractorBalance[value["contractor_id"].toString()][currency] += balance[currency];
        }
        compareBalance(value.toObject(), "total_due", due, mismatches);
        compareBalance(value.toObject(), "total_paid", paidInto.value(id), mismatches);
        compareBalance(value.toObject(), "balance", balance, mismatches);
    }
    for (const QJsonValue &value : all("contractors"))
        compareBalance(value.toObject(), "balance", contractorBalance.value(value["_id"].toString()),
                       mismatches);
    return mismatches;
}

/*
 * Sets up a company for the ledger tests and drives it both through the service and straight
 * through its store. A constructor either owns a TestService or borrows a shared one and creates a
 * company on it. It then seeds the fixed accounts, employees, projects, contractor and link, plus
 * one task that is no ledger endpoint, and authenticates the push socket. write and archive set
 * m_pushDue when the service accepts them. frames reads and clears that flag to decide how long to
 * wait for pushes.
 */
#include "ledger_fixture.h"

#include "balance_check.h"
#include "store/record_store.h"

#include <algorithm>
#include <QJsonDocument>
#include <utility>

LedgerFixture::LedgerFixture(const std::function<void(Config &)> &adjust)
    : LedgerFixture(std::make_unique<TestService>(adjust), nullptr)
{}

LedgerFixture::LedgerFixture(TestService &shared) : LedgerFixture(nullptr, &shared) {}

// Exactly one of owned and shared is set: a shared service gets a new company, while an owned one
// serves its own company.
LedgerFixture::LedgerFixture(std::unique_ptr<TestService> owned, TestService *shared)
    : m_service(std::move(owned)), service(shared ? *shared : *m_service),
      company(shared ? shared->createCompany() : service.company()), client(service.url(), company.token),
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
    // Without an authenticated socket no push could be read, so the test stops at once.
    if (!socket.authenticate(company.token))
        qFatal("the push socket did not authenticate");
}

LedgerFixture::~LedgerFixture()
{
    // Resetting in the body stops an owned service before any other member is destroyed. With a
    // shared service, m_service is null and nothing happens.
    m_service.reset();
}

void LedgerFixture::seed(QJsonObject record)
{
    // The key is the part of the id after the slash, so accounts/main gets the _key main.
    record.insert("_key", record.value("_id").toString().section(u'/', 1));
    service.seed(company.domain, record);
}

void LedgerFixture::seed(const QList<QJsonObject> &records)
{
    // All records go into one store transaction, each under the collection and key its id names.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (QJsonObject record : records) {
        const QString id = record.value("_id").toString();
        record.insert("_key", id.section(u'/', 1));
        transaction->put({company.domain, id.section(u'/', 0, 0), id.section(u'/', 1)}, record);
    }
    transaction->commit();
}

QJsonObject LedgerFixture::stored(const QString &id)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // A record that is not stored gives an empty object.
    return transaction->get({company.domain, id.section(u'/', 0, 0), id.section(u'/', 1)})
        .value_or(QJsonObject());
}

QJsonArray LedgerFixture::all(const QString &collection)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QJsonArray records;
    // No condition and a limit of a million read the whole collection.
    for (const StoredRecord &record :
         transaction->select(company.domain, collection, nullptr, 0, 1000000).records)
        records.append(record.document);
    return records;
}

QJsonObject LedgerFixture::answered(const QString &id)
{
    const auto reply = client.run("collection.filter", {{"collection", id.section(u'/', 0, 0)},
                                                        {"query", "r._id == @id"},
                                                        {"vars", QJsonObject{{"id", id}}}});
    // The first matching record, or an empty object when none matches.
    return reply.object().value("result").toArray().at(0).toObject();
}

TestClient::Reply LedgerFixture::write(const QString &collection, const QJsonObject &record,
                                       const QJsonObject &extra)
{
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    return noted(client.run("record.new", data));
}

TestClient::Reply LedgerFixture::noted(TestClient::Reply reply)
{
    // Only a reply with status 200 and no error code makes pushes due.
    if (reply.status == 200 && reply.errorCode().isEmpty())
        m_pushDue = true;
    return reply;
}

TestClient::Reply LedgerFixture::book(const QString &from, const QString &to, double value,
                                      const QString &currency, qint64 date, const QJsonArray &tags)
{
    QJsonObject entry{{"_from", from}, {"_to", to}, {"value", value}, {"currency", currency}, {"tags", tags}};
    // A timesheet entry carries its day's times, as the timesheet forms send it.
    if (tags.contains(QJsonValue("tallet"))) {
        entry.insert("start_time", "08:00");
        entry.insert("end_time", "17:00");
    }
    // The date goes beside the record in the request, as a one-element array.
    return write("ledger", entry, {{"date", QJsonArray{date}}});
}

TestClient::Reply LedgerFixture::archive(const QStringList &ids)
{
    return noted(client.run("ledger.archive", {{"ids", QJsonArray::fromStringList(ids)}}));
}

TestClient::Reply LedgerFixture::query(const QString &key, const QJsonObject &vars)
{
    // Named queries do not set m_pushDue, so on PostgreSQL frames waits only 300 ms for the first
    // frame after one.
    return client.run("query.named", {{"query_key", key}, {"vars", vars}});
}

QList<QJsonArray> LedgerFixture::frames()
{
    QList<QJsonArray> result;
    const auto take = [&](const QString &frame) {
        result.append(QJsonDocument::fromJson(frame.toUtf8()).array());
    };
    // Reads and clears the flag, so an accepted write lengthens only the next first wait.
    const bool pushDue = std::exchange(m_pushDue, false);
    // An empty database name is the SQLite store.
    if (service.database().isEmpty()) {
        // On SQLite a write's pushes are sent before its reply: those of every write answered so
        // far come before the pong of a ping sent now.
        const std::optional<QStringList> sent = socket.takeUntilPong(10000);
        if (!sent)
            qFatal("the push socket answered no ping");
        std::for_each(sent->begin(), sent->end(), take);
        return result;
    }
    // Through PostgreSQL's relay they may come after the reply, and the first may be slow to come
    // on a loaded machine after a write of this fixture's; then the socket's quiet ends them.
    for (QString frame = socket.next(pushDue ? 5000 : 300); !frame.isEmpty(); frame = socket.next(300))
        take(frame);
    return result;
}

QHash<QString, QJsonObject> LedgerFixture::pushed(const QList<QJsonArray> &frames, const QString &tag)
{
    QHash<QString, QJsonObject> records;
    for (const QJsonArray &frame : frames) {
        // A frame is an array of the tag and a payload holding one record or an array of them. A
        // later record with the same _id replaces an earlier one.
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
    // Checks the company's stored balances through BalanceCheck; the tests expect an empty list.
    return BalanceCheck::mismatches(service.service().store(), company.domain);
}

/*
 * Runs two service instances on one shared Postgres database and checks two things: what a
 * company's lock or a stalled database does to other requests, and how races between the instances
 * end. OtherConnection opens a separate session on that database, which takes or releases a
 * company's advisory lock or holds tables and rows inside a transaction. Many tests hold such a
 * lock, post a raw request, and wait until pendingStoreWork shows the request queued at the store.
 * They then check that no reply has come, release the lock and read the reply. errorsOfConcurrent
 * posts every request before reading any reply, so the requests overlap on the server.
 */
#include "cluster_isolation_test.h"

#include "outbox_reader.h"
#include "postgres_cluster.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "store/postgres_database.h"
#include "test_client.h"
#include "test_socket.h"
#include "two_instances.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace {

// The class of the companies' advisory locks (see DomainLock).
constexpr int CompanyLockClass = 0x636f7270;

// A connection of its own to the instances' database, as another instance (or an administrator)
// holds one.
class OtherConnection
{
public:
    // Connects with the address the service itself reports, so locks taken here contend with the
    // instances' own sessions.
    explicit OtherConnection(TestService &service)
    {
        QString error;
        m_connection.emplace(*PostgresAddress::parse(service.database(), &error), QStringLiteral("test"));
    }

    // Exposes the session so tests can open or roll back transactions and run queries whose rows
    // they read, which exec does not return.
    QSqlDatabase &database() { return m_connection->database(); }
    // Without values the SQL runs as given; with values it is prepared and each value is bound in
    // order to the next '?'. The result says only whether the statement ran.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_connection->database());
        if (values.isEmpty())
            return q.exec(sql);
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        return q.exec();
    }
    // Holds the company's lock until unlockCompany (a session lock, as a transaction's would be).
    bool lockCompany(const QString &domain)
    {
        // The class is written into the text and the domain is bound, so the key is the pair
        // (CompanyLockClass, hashtext(domain)). pg_advisory_lock blocks until it is granted, so a
        // true result means this session holds the lock.
        return exec(QStringLiteral("SELECT pg_advisory_lock(%1, hashtext(?))").arg(CompanyLockClass),
                    {domain});
    }
    // The result is whether the statement ran, not the boolean that pg_advisory_unlock itself
    // returns.
    bool unlockCompany(const QString &domain)
    {
        return exec(QStringLiteral("SELECT pg_advisory_unlock(%1, hashtext(?))").arg(CompanyLockClass),
                    {domain});
    }

private:
    // Kept in an optional so the connection can be built in the constructor's body from the parsed
    // address.
    std::optional<PostgresConnection> m_connection;
};

// A payment of 10 from accounts/main to accounts/bank. Tests seed both accounts in the company
// before sending it, and one test checks the reply's value of 10.
QJsonObject paymentEnvelopeData()
{
    return {{"collection", "ledger"},
            {"record", QJsonObject{{"_from", "accounts/main"},
                                   {"_to", "accounts/bank"},
                                   {"value", 10},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}}},
            {"date", QJsonArray{qint64(1767225600000)}}};
}

// A request to one instance, from one client address.
struct Request
{
    // The instance whose URL the request is posted to.
    TestService *instance;
    QByteArray body;
    // Instances count attempts per client address, so tests that need separate counters give each
    // request a different loopback address.
    QHostAddress from = QHostAddress::LocalHost;
};

// Sends each request at once, then answers each reply's error code ("" for none), in the order of
// the requests.
QStringList errorsOfConcurrent(const QList<Request> &requests, const QByteArray &token = {})
{
    // Each request gets its own connection bound to its from address, and each is posted before
    // any reply is awaited.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const Request &request : requests) {
        connections.push_back(std::make_unique<RawConnection>(request.instance->url(), request.from));
        connections.back()->post(request.body, "application/json", token);
    }
    QStringList errors;
    // Replies are read in request order, up to 30000 per reply. A body that is not a JSON object
    // gives an empty object and so an empty error.
    for (const std::unique_ptr<RawConnection> &connection : connections) {
        const QJsonObject reply =
            QJsonDocument::fromJson(RawConnection::bodyOf(connection->reply(30000))).object();
        // Keeps only the text before the first '|', so an error "x|detail" counts as "x".
        errors << reply.value("error").toString().section(u'|', 0, 0);
    }
    return errors;
}

} // namespace

void ClusterIsolationTest::lockHeldElsewhereStallsOnlyItsCompany()
{
    TwoInstances cluster;
    const QString domain = cluster.a().company().domain;
    // Both companies' accounts are seeded through instance a, since the two instances share one
    // database.
    for (const TestService::Company &company : {cluster.a().company(), cluster.b().company()}) {
        for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
            cluster.a().seed(company.domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
    }
    // The lock is held by a session of its own, outside any service instance.
    OtherConnection other(cluster.a());
    QVERIFY(other.lockCompany(domain));

    // The company's write waits for its lock...
    RawConnection write(cluster.a().url());
    write.post(envelope("record.new", paymentEnvelopeData()), "application/json", cluster.a().token());
    // A positive count shows the write has reached the store and is waiting, not merely still in
    // transit.
    QTRY_VERIFY(cluster.a().service().pendingStoreWork() > 0);
    // ... while another company is served by the same instance, reads and balance writes alike.
    TestClient otherCompany(cluster.a().url(), cluster.b().token());
    // Three rounds for company b on the same instance a; each list and each payment must succeed
    // while a's lock is held.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(otherCompany.run("collection.list", {{"collection", "accounts"}}).errorCode(), QString());
        const TestClient::Reply written = otherCompany.run("record.new", paymentEnvelopeData());
        QVERIFY2(written.errorCode().isEmpty(), written.body);
    }
    QVERIFY(write.isOpen());
    // An open connection with nothing to read shows the write is still waiting for the lock.
    QVERIFY(write.reply(0).isEmpty());

    // Releasing the lock lets the waiting write finish; its answer must carry the payment's value.
    QVERIFY(other.unlockCompany(domain));
    const QJsonObject written = QJsonDocument::fromJson(RawConnection::bodyOf(write.reply())).object();
    QVERIFY2(!written.contains("error"), qPrintable(written.value("error").toString()));
    QCOMPARE(written.value("value").toDouble(), 10.0);
}

void ClusterIsolationTest::stalledDatabaseIsAnsweredAndPushesGoOn()
{
    // The short request timeout makes "busy" answers come well within the test's waits.
    TwoInstances cluster([](Config &config) { config.requestTimeout = std::chrono::milliseconds(800); });
    TestSocket socket(cluster.a().url());
    QVERIFY(socket.authenticate(cluster.a().token()));
    TestClient client(cluster.a().url(), cluster.a().token());
    // A first successful list shows that later failures come from the table lock, not from setup.
    QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), QString());

    // Nothing can read the records while this transaction holds the table.
    OtherConnection other(cluster.a());
    QVERIFY(other.database().transaction());
    // ACCESS EXCLUSIVE conflicts with every other lock mode, plain reads included, until the
    // transaction is rolled back.
    QVERIFY(other.exec("LOCK TABLE records IN ACCESS EXCLUSIVE MODE"));
    // A statement that runs out of the request's time (its lock timeout) before the deadline's
    // timer answers, the event loop being held up as on a loaded machine, is answered "busy" too.
    RawConnection held(cluster.a().url());
    held.post(envelope("collection.list", {{"collection", "task"}}), "application/json", cluster.a().token());
    QTRY_VERIFY(cluster.a().service().pendingStoreWork() > 0);
    // Sleeping blocks this thread's event loop, which also serves the instances, for 2000 ms,
    // longer than the 800 ms timeout. The statement's lock timeout therefore expires before the
    // deadline timer can fire.
    QThread::msleep(2000);
    const QByteArray heldReply = RawConnection::bodyOf(held.reply());
    QVERIFY2(heldReply.contains("busy"), heldReply);

    // The same request again with the event loop free, so this time the deadline timer can answer
    // it.
    RawConnection stalled(cluster.a().url());
    stalled.post(envelope("collection.list", {{"collection", "task"}}), "application/json",
                 cluster.a().token());
    QTRY_VERIFY(cluster.a().service().pendingStoreWork() > 0);
    // The push socket is served meanwhile, and the request is answered "busy".
    socket.send(QStringLiteral("ping"));
    // A ping answered while the request waits shows the push socket is still served.
    QCOMPARE(socket.next(), QStringLiteral("pong"));
    const QByteArray reply = RawConnection::bodyOf(stalled.reply());
    QVERIFY2(reply.contains("busy"), reply);
    QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), "busy");

    QVERIFY(other.database().rollback());
    // Retried until the list succeeds once the rollback frees the table.
    QTRY_COMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), QString());
    QVERIFY(socket.isOpen());
}

void ClusterIsolationTest::balanceRecomputationsTakeTheCompanyLock_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("id");
    // Each row names a recomputing query, the variable it takes and the id of a record seeded in
    // the test.
    QTest::newRow("project") << "project_balance_update"
                             << "project_id"
                             << "projects/p1";
    QTest::newRow("contractor") << "contractor_update_balance"
                                << "contractor_id"
                                << "contractors/c1";
    QTest::newRow("project's contractor") << "project_contractors_update_balance"
                                          << "project_contractor_id"
                                          << "project_contractors/pc1";
}

void ClusterIsolationTest::balanceRecomputationsTakeTheCompanyLock()
{
    QFETCH(QString, query);
    QFETCH(QString, variable);
    QFETCH(QString, id);
    TwoInstances cluster;
    const QString domain = cluster.a().company().domain;
    cluster.a().seed(domain, {{"_id", "projects/p1"}, {"_key", "p1"}, {"name", "Proje"}});
    cluster.a().seed(domain, {{"_id", "contractors/c1"}, {"_key", "c1"}, {"name", "Taşeron"}});
    // Links p1 and c1 so that every query's id refers to an existing record.
    cluster.a().seed(domain, {{"_id", "project_contractors/pc1"},
                              {"_key", "pc1"},
                              {"project_id", "projects/p1"},
                              {"contractor_id", "contractors/c1"}});
    OtherConnection other(cluster.a());
    QVERIFY(other.lockCompany(domain));

    // The query goes to instance b while the lock is held through the shared database, so the lock
    // is seen across instances.
    RawConnection recompute(cluster.b().url());
    recompute.post(envelope("query.named", {{"query_key", query}, {"vars", QJsonObject{{variable, id}}}}),
                   "application/json", cluster.a().token());
    QTRY_VERIFY(cluster.b().service().pendingStoreWork() > 0);
    // It writes balances: nothing of it may happen while another holds the company's lock.
    QVERIFY(recompute.reply(500).isEmpty());

    QVERIFY(other.unlockCompany(domain));
    const QJsonObject answer = QJsonDocument::fromJson(RawConnection::bodyOf(recompute.reply())).object();
    QVERIFY2(!answer.contains("error"), qPrintable(QJsonDocument(answer).toJson()));
}

void ClusterIsolationTest::pageIsReadBesideAWriterHoldingTheLock()
{
    // With a page size of 2, the three payments make a first page of two entries and a second page
    // of one.
    TwoInstances cluster([](Config &config) { config.pageSize = 2; });
    const QString domain = cluster.a().company().domain;
    for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
        cluster.a().seed(domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
    TestClient client(cluster.a().url(), cluster.a().token());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(client.run("record.new", paymentEnvelopeData()).errorCode(), QString());
    const QJsonObject first = client.run("collection.list", {{"collection", "ledger"}}).object();
    QVERIFY2(first.value("hasMore").toBool(), qPrintable(QJsonDocument(first).toJson()));

    // A writer holds the company's lock; the next page works its balances out from one snapshot
    // of the database, which holds every write whole or not at all, without waiting for it.
    OtherConnection other(cluster.a());
    QVERIFY(other.lockCompany(domain));
    TestClient onSecond(cluster.b().url(), cluster.a().token());
    // The cursor opened on instance a is read through instance b with the same token while the
    // lock is held, and the read must not wait.
    const QJsonObject page = onSecond.run("cursor.next", {{"id", first.value("id")}}).object();
    QVERIFY2(!page.contains("error"), qPrintable(page.value("error").toString()));
    QCOMPARE(page.value("result").toArray().size(), 1);
    // accounts/bank has only received payments of 10, so its balance in the last entry must be
    // positive.
    QVERIFY(page.value("result").toArray().first()["to_balance"].toDouble() > 0);
    QCOMPARE(page.value("hasMore").toBool(), false);
    QVERIFY(other.unlockCompany(domain));
}

void ClusterIsolationTest::oneEmailRegisteredOnBothMakesOneCompany()
{
    TwoInstances cluster([](Config &config) {
        // The outbox lets OutboxReader read the codes that were sent; the message limit is raised
        // to 100 because every send comes from the same address.
        config.outbox = true;
        config.accounts.messagesPerClient = 100;
    });
    OtherConnection other(cluster.a());
    // Twelve trials give the race several chances to interleave differently.
    for (int trial = 0; trial < 12; ++trial) {
        const QString email = QStringLiteral("ortak%1@example.com").arg(trial);
        QList<Request> registrations;
        for (int i = 0; i < 2; ++i) {
            // Each instance registers the address with a phone number and a code of its own.
            TestService &instance = cluster.at(i);
            // The trial is padded to two digits and followed by the instance index: trial 3 on
            // instance 1 gives "+9055510031".
            const QString phone = QStringLiteral("+9055510%1%2").arg(trial, 2, 10, QLatin1Char('0')).arg(i);
            TestClient client(instance.url());
            QCOMPARE(client
                         .run("send_unsecure_sms",
                              {{"phone", phone}, {"message", RegisteredCompany::RegistrationText + "1234"}})
                         .body,
                     QByteArray("true"));
            // Reads the four-digit code that this instance sent to the phone.
            const QString code = OutboxReader(instance.dataDir()).codeSentTo(phone, 4);
            registrations.append({&instance, envelope("domain.register", {{"fullname", "Ayşe Yılmaz"},
                                                                          {"phone", phone},
                                                                          {"email", email},
                                                                          {"password", "parola-1"},
                                                                          {"code", code}})});
        }
        QStringList errors = errorsOfConcurrent(registrations);
        // Sorting removes the dependence on which instance won: exactly one registration succeeds
        // and the other is refused as user_taken.
        errors.sort();
        QCOMPARE(errors, (QStringList{"", "user_taken"}));
        QSqlQuery logins(other.database());
        // Counts the login records with this e-mail straight from the database; there must be
        // exactly one.
        QVERIFY(logins.prepare(
            "SELECT count(*) FROM records WHERE collection = 'login' AND doc::jsonb->>'email' = ?"));
        logins.addBindValue(email);
        QVERIFY(logins.exec() && logins.next());
        QCOMPARE(logins.value(0).toInt(), 1);
    }
}

void ClusterIsolationTest::oneFolderNameMadeOnceOnBoth()
{
    TwoInstances cluster;
    TestClient client(cluster.a().url(), cluster.a().token());
    for (int trial = 0; trial < 10; ++trial) {
        const QString name = QStringLiteral("klasor-%1").arg(trial);
        const QByteArray mkdir = envelope("fs.mkdir", {{"directory", "/"}, {"name", name}});
        QStringList errors =
            errorsOfConcurrent({{&cluster.a(), mkdir}, {&cluster.b(), mkdir}}, cluster.a().token());
        errors.sort();
        QCOMPARE(errors, (QStringList{"", "file_exists"}));
    }
    QStringList names;
    for (const QJsonValue &entry : client.listAll("fs.ls", {{"directory", "/"}})) {
        if (entry["name"].toString().startsWith(u"klasor-"))
            names << entry["name"].toString();
    }
    // Each trial's folder must appear exactly once. The ten single-digit names sort as "klasor-0"
    // to "klasor-9".
    names.sort();
    QStringList expected;
    for (int trial = 0; trial < 10; ++trial)
        expected << QStringLiteral("klasor-%1").arg(trial);
    QCOMPARE(names, expected);
}

void ClusterIsolationTest::codeAttemptsAreCountedAcrossInstances()
{
    TwoInstances cluster([](Config &config) { config.outbox = true; });
    const auto company = RegisteredCompany::create(cluster.a(), "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient client(cluster.a().url());
    QCOMPARE(client.run("domain.forgot_password", company->resetRequest()).body, QByteArray("true"));
    const QString code = OutboxReader(cluster.a().dataDir()).codeSentTo(company->email, 6);
    // Any wrong code will do, provided it differs from the real one.
    const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    const auto reset = [&](const QString &typed) {
        return envelope(
            "domain.reset_password",
            {{"type", "email"}, {"code", typed}, {"email", company->email}, {"new_password", "yeni-parola"}});
    };
    // Four addresses guess at once, each six times on each instance: each address may give ten
    // wrong codes, counted together on both instances.
    constexpr int Addresses = 4;
    const int allowed = AccountLimits().wrongCodesPerClient;
    QList<Request> guesses;
    // 48 guesses. i % 2 alternates between the instances, and the address 127.0.1.(1 + i / 12)
    // gives i 0–11 the address .1, i 12–23 the address .2, and so on: twelve guesses per address,
    // six on each instance.
    for (int i = 0; i < 12 * Addresses; ++i)
        guesses.append(
            {&cluster.at(i % 2), reset(wrong), QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + i / 12))});
    const QStringList errors = errorsOfConcurrent(guesses);
    // If attempts were counted per instance, each address could get up to twice its allowance of
    // wrong_code answers. With allowed = 10, this expects 40 wrong_code answers and 8 code_locked
    // answers across the four addresses.
    QCOMPARE(errors.count("wrong_code"), allowed * Addresses);
    QCOMPARE(errors.count("code_locked"), (12 - allowed) * Addresses);
    // A guesser's right code is refused; the owner's address has all its attempts.
    QCOMPARE(errorsOfConcurrent({{&cluster.b(), reset(code), QHostAddress(QStringLiteral("127.0.1.1"))}}),
             QStringList{"code_locked"});
    // The default localhost address made no guesses, so its right code succeeds.
    QCOMPARE(errorsOfConcurrent({{&cluster.b(), reset(code)}}), QStringList{QString()});
}

void ClusterIsolationTest::oneSaveOfARevisionWins_data()
{
    // Collections written outside the company's lock, and a user's save of their own login.
    QTest::addColumn<QString>("collection");
    QTest::newRow("proposals") << "proposals";
    QTest::newRow("agenda items") << "agenda_items";
    QTest::newRow("own login") << "login";
}

void ClusterIsolationTest::oneSaveOfARevisionWins()
{
    QFETCH(QString, collection);
    constexpr int Trials = 40;
    TwoInstances cluster;
    TestClient client(cluster.a().url(), cluster.a().token());
    // For the login row, the save is of the company's own login, edited by name; other collections
    // get a new record edited by title.
    const bool ownLogin = collection == u"login";
    const QString member = ownLogin ? QStringLiteral("name") : QStringLiteral("title");
    const TestClient::Reply first =
        client.run("record.new", recordNewData(collection, ownLogin ? cluster.a().company().login
                                                                    : QJsonObject{{member, "ilk"}}));
    QVERIFY2(first.errorCode().isEmpty(), first.body);
    const QString id = first.object()["_id"].toString();
    // Finds the record by its _id and gives an empty object unless exactly one record matches.
    const auto stored = [&] {
        const QJsonArray found = client.listAll(
            "collection.filter",
            {{"collection", collection}, {"query", "(r._id == @id)"}, {"vars", QJsonObject{{"id", id}}}});
        return found.size() == 1 ? found.first().toObject() : QJsonObject();
    };
    QJsonObject record = stored();
    QVERIFY(record.contains("_rev"));
    int lost = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        // Two saves at once, one on each instance, of the revision last stored.
        QList<Request> saves;
        for (int i = 0; i < 2; ++i) {
            // Both edits start from the same stored revision, so at most one of them may succeed.
            QJsonObject edited = record;
            edited.insert(member, QStringLiteral("kayit-%1-%2").arg(trial).arg(i));
            saves.append({&cluster.at(i), envelope("record.new", recordNewData(collection, edited))});
        }
        const QStringList errors = errorsOfConcurrent(saves, cluster.a().token());
        record = stored();
        // Two successes count as a lost save. The loop goes on so that all trials are counted, and
        // the count is checked against zero at the end.
        if (errors == QStringList{QString(), QString()}) {
            ++lost;
            continue;
        }
        QStringList sorted = errors;
        sorted.sort();
        QCOMPARE(sorted, (QStringList{QString(), "conflict"}));
        // The save answered as stored is the one stored.
        QCOMPARE(record[member].toString(),
                 QStringLiteral("kayit-%1-%2").arg(trial).arg(errors.indexOf(QString())));
    }
    QCOMPARE(lost, 0);
}

void ClusterIsolationTest::codesAreSentOnlyOnceStored_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("codes"); // the collection the codes are stored in
    QTest::newRow("reset") << "domain.forgot_password"
                           << "reset_codes";
    QTest::newRow("registration") << "send_unsecure_sms"
                                  << "registration_codes";
}

void ClusterIsolationTest::codesAreSentOnlyOnceStored()
{
    QFETCH(QString, action);
    QFETCH(QString, codes);
    TwoInstances cluster([](Config &config) { config.outbox = true; });
    const QString phone = QStringLiteral("+905559876543");
    std::optional<RegisteredCompany> company;
    // Registration asks for an SMS to the phone; for a reset, the company's reset request replaces
    // it and the code goes to its e-mail.
    QJsonObject ask{{"phone", phone}, {"message", RegisteredCompany::RegistrationText + "1234"}};
    if (action == u"domain.forgot_password") {
        company = RegisteredCompany::create(cluster.a(), "patron@example.com", "+905551234567");
        QVERIFY(company);
        ask = company->resetRequest();
    }
    const QString to = company ? company->email : phone;
    // Reads the outbox afresh on each call and counts the messages sent to the address.
    const auto sentTo = [&] {
        const QList<QJsonObject> all = OutboxReader(cluster.a().dataDir()).messages();
        return std::count_if(all.begin(), all.end(), [&](const QJsonObject &m) { return m["to"] == to; });
    };
    TestClient client(cluster.a().url());
    QCOMPARE(client.run(action, ask).body, QByteArray("true"));
    QCOMPARE(sentTo(), 1);

    // A new code waits for the row that another transaction holds, and its statement fails (as on
    // a failing database): nothing is stored, and nothing is sent.
    OtherConnection other(cluster.a());
    QVERIFY(other.database().transaction());
    // Row locks on the stored codes make the next code's insert wait.
    QVERIFY(other.exec("SELECT 1 FROM records WHERE collection = ? FOR UPDATE", {codes}));
    RawConnection asking(cluster.a().url());
    // Posted without a token, like the client's own request.
    asking.post(envelope(action, ask));
    OtherConnection watcher(cluster.a());
    // Cancels each backend that is waiting on a lock while running an insert into records, and
    // answers true if any was cancelled. It returns false until the insert is actually waiting.
    const auto cancelWaiting = [&] {
        QSqlQuery q(watcher.database());
        return q.exec(
                   "SELECT bool_or(pg_cancel_backend(pid)) FROM pg_stat_activity WHERE datname = "
                   "current_database() AND wait_event_type = 'Lock' AND query LIKE 'INSERT INTO records%'") &&
               q.next() && q.value(0).toBool();
    };
    bool cancelled = false; // QTRY_VERIFY checks once more after the first success
    QTRY_VERIFY(cancelled || (cancelled = cancelWaiting()));
    const QJsonObject failed = QJsonDocument::fromJson(RawConnection::bodyOf(asking.reply())).object();
    // The cancelled statement must be answered as internal, and the outbox count must stay at one.
    QCOMPARE(failed["error"].toString().section(u'|', 0, 0), "internal");
    QCOMPARE(sentTo(), 1);

    QVERIFY(other.database().rollback());
    // Once the rows are free, the same request stores a code and sends a second message.
    QCOMPARE(client.run(action, ask).body, QByteArray("true"));
    QCOMPARE(sentTo(), 2);
}

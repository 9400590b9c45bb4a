/*
 * Checks that two service instances sharing one database agree on cursors, limits, codes, tokens
 * and files. Each case builds a TwoInstances cluster through configure(), which sets two records
 * per page, a ten-minute cursor idle time and the outbox. A case drives one instance with
 * TestClient or TestSocket and checks the result on the other. init() freezes Clock at the current
 * time and cleanup() releases it, so a case can step past idle and rate windows with
 * Clock::advance instead of waiting. The helpers walk a paged answer across both instances, store
 * a file as base64 and download by plain GET.
 */
#include "shared_state_test.h"

#include "outbox_reader.h"
#include "protocol/request_context.h"
#include "registered_company.h"
#include "store/condition_json.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_socket.h"
#include "two_instances.h"
#include "utils/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// pagesContinueOnEitherInstance never reaches this idle time. cursorsStayWithTheirOwner advances
// the clock by exactly this much to make the owner's cursor lapse.
constexpr auto CursorIdle = std::chrono::minutes(10);

void configure(Config &config)
{
    // With two records per page, seven records take four pages, so a walk switches instances three
    // times.
    config.pageSize = 2;
    config.cursorIdle = CursorIdle;
    config.outbox = true;
}

// A named query "count_to" answering {"n": 1} … {"n": vars.n}, on both instances.
void addCountToBoth(TwoInstances &cluster)
{
    // Registered on each instance because the list walk may send any page request to either one.
    for (int i = 0; i < 2; ++i)
        cluster.at(i).service().actions().addNamedQuery("count_to",
                                                        [](RequestContext &, const QJsonObject &vars) {
                                                            QJsonArray out;
                                                            // A missing or non-numeric n reads as 0, which gives
                                                            // an empty array.
                                                            for (int n = 1; n <= vars.value("n").toInt(); ++n)
                                                                out.append(QJsonObject{{"n", n}});
                                                            return out;
                                                        });
}

// The page in a reply ({"result", "hasMore", "id"}, inside "data" for named queries).
QJsonObject pageOf(const TestClient::Reply &reply)
{
    const QJsonObject top = reply.object();
    // Named-query replies wrap the page in "data" while other actions return it at the top level,
    // so one reader serves every row of the table.
    return top.contains("data") ? top.value("data").toObject() : top;
}

// Every record of a list answer: the first page from instance a, each next one from the other
// instance in turn.
QJsonArray listAcross(TwoInstances &cluster, const QByteArray &token, const QString &action,
                      const QJsonObject &data, int *pages)
{
    TestClient a(cluster.a().url(), token);
    TestClient b(cluster.b().url(), token);
    QJsonArray records;
    QJsonObject page = pageOf(a.run(action, data));
    // *pages counts the pages read so far. After the first page from a, an odd count fetches the
    // next page from b and an even count from a: page 2 comes from b, page 3 from a, page 4 from
    // b.
    for (*pages = 1;; ++*pages) {
        // A reply without a result array records a failure and returns what was gathered, so an
        // error reply cannot loop forever.
        if (!page.value("result").isArray()) {
            QTest::qFail("a page is missing", __FILE__, __LINE__);
            return records;
        }
        for (const QJsonValue &record : page.value("result").toArray())
            records.append(record);
        if (!page.value("hasMore").toBool())
            return records;
        TestClient &next = *pages % 2 == 1 ? b : a;
        // Each continuation names the cursor id that the previous page carried.
        page = pageOf(next.run("cursor.next", {{"id", page.value("id")}, {"hasMore", true}}));
    }
}

QStringList valuesOf(const QJsonArray &records, const QString &member)
{
    QStringList out;
    for (const QJsonValue &record : records)
        out << record[member].toVariant().toString();
    return out;
}

QJsonObject storeText(TestClient &client, const QString &name, const QByteArray &content)
{
    return client
        .run("fs.base64", {{"directory", "/docs"}, {"name", name}, {"base64", QString(content.toBase64())}})
        .object();
}

// The body of a GET on url, or nothing when it does not answer 200.
std::optional<QByteArray> download(const QUrl &url)
{
    // The manager lives only for this call. A reply not finished within 5 s, or any status other
    // than 200, yields nullopt.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(5000) || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return std::nullopt;
    return reply->readAll();
}

} // namespace

void SharedStateTest::init()
{
    Clock::setNow(Clock::now());
}

void SharedStateTest::cleanup()
{
    Clock::reset();
}

void SharedStateTest::pagesContinueOnEitherInstance_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("expected");
    // The names t0 to t6 serve both as record names and as file names in /docs, so the list and
    // folder rows expect the same values.
    const QStringList all{"t0", "t1", "t2", "t3", "t4", "t5", "t6"};
    QTest::newRow("list") << "collection.list" << QJsonObject{{"collection", "task"}} << "name" << all;
    // Records with n >= 2 other than n = 4 give t2, t3, t5 and t6, and the name clause adds t0,
    // which yields t0, t2, t3, t5, t6.
    QTest::newRow("filter") << "collection.filter"
                            << QJsonObject{{"collection", "task"},
                                           {"query", "(r.n >= @low AND r.n != @skip) OR r.name == @first"},
                                           {"vars", QJsonObject{{"low", 2}, {"skip", 4}, {"first", "t0"}}}}
                            << "name" << QStringList{"t0", "t2", "t3", "t5", "t6"};
    QTest::newRow("named query") << "query.named"
                                 << QJsonObject{{"query_key", "count_to"}, {"vars", QJsonObject{{"n", 7}}}}
                                 << "n" << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("folder") << "fs.ls" << QJsonObject{{"directory", "/docs"}} << "name" << all;
}

void SharedStateTest::pagesContinueOnEitherInstance()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(QString, member);
    QFETCH(QStringList, expected);
    TwoInstances cluster(configure);
    addCountToBoth(cluster);
    TestClient client(cluster.a().url(), cluster.a().token());
    client.run("fs.mkdir", {{"directory", "/"}, {"name", "docs"}});
    // Each i gives one task record with n = i and one text file of the same name, whose content is
    // that name.
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("t%1").arg(i);
        client.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"name", name}, {"n", i}}}});
        storeText(client, name, name.toUtf8());
    }

    int pages = 0;
    const QJsonArray records = listAcross(cluster, cluster.a().token(), action, data, &pages);
    QCOMPARE(valuesOf(records, member), expected);
    // At two records per page, (size + 1) / 2 pages are expected: seven records give 4 pages and
    // the filter's five give 3.
    QCOMPARE(pages, int(expected.size() + 1) / 2);
}

void SharedStateTest::keptConditionsMatchAlike_data()
{
    QTest::addColumn<Condition>("condition");
    // Parses the text, then binds the named variables, so each row's condition holds values rather
    // than placeholders.
    const auto parsed = [](const char *text, const QJsonObject &vars) {
        return Condition::parse(QString::fromUtf8(text)).bound(vars);
    };
    QTest::newRow("types and null") << parsed("r.a == @n OR (r.b == null AND r.c != @t) OR r.d == @yes",
                                              {{"n", 2.5}, {"t", "şey"}, {"yes", true}});
    // Near 2^60, doubles are spaced 256 apart, so the record holding 2^60 + 1 separates exact
    // integer comparison from comparison through doubles.
    QTest::newRow("beyond doubles") << parsed("r.a >= @big AND r.a < @bigger",
                                              {{"big", qint64(1) << 60}, {"bigger", (qint64(1) << 60) + 2}});
    QTest::newRow("one of many") << Condition::allOf(
        {Condition::memberOf("c", {"x", "şey", ""}),
         Condition::comparison("a", Condition::Op::LessEqual, 3)});
    QTest::newRow("nothing in a group") << Condition::anyOf({});
}

void SharedStateTest::keptConditionsMatchAlike()
{
    QFETCH(Condition, condition);
    // Round-trips the condition through its stored JSON form; the loaded copy must behave exactly
    // like the original.
    const Condition kept = ConditionJson::load(ConditionJson::save(condition));
    // The records mix missing members, doubles and integers, the boolean true and the text "true",
    // an empty text, an array and a JSON null, so type handling shows in the results.
    const QList<QJsonObject> records{
        {},
        {{"a", 2.5}},
        {{"a", 2}, {"b", 0}},
        {{"a", (qint64(1) << 60) + 1}, {"c", "şey"}},
        {{"a", qint64(1) << 60}, {"c", ""}, {"d", true}},
        {{"a", 3}, {"c", "x"}, {"d", "true"}},
        {{"a", QJsonArray{1}}, {"b", QJsonValue::Null}, {"c", 5}},
    };
    int matched = 0;
    for (const QJsonObject &record : records) {
        // Checked record by record, so a difference names the record where saving and loading
        // changed the outcome.
        QCOMPARE(kept.matches(record), condition.matches(record));
        matched += condition.matches(record);
    }
    QVERIFY(matched < records.size()); // the table tells conditions apart
}

void SharedStateTest::cursorsStayWithTheirOwner_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("ownerGoesOn");
    QTest::newRow("other company") << "other company" << true;
    QTest::newRow("other user of the company") << "other user" << true;
    QTest::newRow("left idle") << "idle" << false;
}

void SharedStateTest::cursorsStayWithTheirOwner()
{
    QFETCH(QString, who);
    QFETCH(bool, ownerGoesOn);
    TwoInstances cluster(configure);
    TestClient owner(cluster.a().url(), cluster.a().token());
    for (int i = 0; i < 5; ++i)
        owner.run("record.new",
                  {{"collection", "task"}, {"record", QJsonObject{{"name", QString::number(i)}}}});
    // Five records at two per page: the first page holds two of them, and the returned id
    // continues the rest.
    const QString id = owner.run("collection.list", {{"collection", "task"}}).object().value("id").toString();
    QVERIFY(!id.isEmpty());

    TestClient other(cluster.b().url(), cluster.a().token());
    // Each row sets up its own case. The other-company row uses b's company token. The other-user
    // row uses a user newly created in a's company on b. The idle row only advances the clock by
    // CursorIdle.
    if (who == "other company")
        other.setToken(cluster.b().token());
    else if (who == "other user")
        other.setToken(cluster.b().createUser(cluster.a().company().domain, {"manager"}).token);
    else
        Clock::advance(CursorIdle);
    // In the idle row nobody else tries the cursor. In the other rows, the refused attempt must
    // not spend the cursor, because the owner goes on afterwards.
    if (who != "idle")
        QCOMPARE(other.run("cursor.next", {{"id", id}}).errorCode(), "cursor_expired");

    TestClient ownerOnB(cluster.b().url(), cluster.a().token());
    const TestClient::Reply next = ownerOnB.run("cursor.next", {{"id", id}});
    QCOMPARE(next.errorCode(), ownerGoesOn ? QString() : QStringLiteral("cursor_expired"));
    // The first page gave records 0 and 1, so the owner's next page, taken on b, holds two
    // records. An expired cursor yields an error and no records.
    QCOMPARE(next.object().value("result").toArray().size(), ownerGoesOn ? 2 : 0);
}

void SharedStateTest::limitsCountOnEveryInstance_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("failed sign-ins") << "sign-in"
                                     << "too_many_attempts";
    QTest::newRow("registration messages per phone") << "messages"
                                                     << "too_many_requests";
    QTest::newRow("requests without a token") << "public"
                                              << "too_many_requests";
    QTest::newRow("requests of one user") << "user"
                                          << "too_many_requests";
}

void SharedStateTest::limitsCountOnEveryInstance()
{
    QFETCH(QString, limit);
    QFETCH(QString, refusal);
    // Three requests pass on a; the fourth, on either instance, must be refused.
    constexpr int Allowed = 3;
    TwoInstances cluster([&](Config &config) {
        configure(config);
        config.accounts.signInFailures = Allowed;
        config.accounts.registrationMessagesPerPhone = Allowed;
        config.accounts.registrationMessageWindow = std::chrono::minutes(1);
        // Only the public row tightens the token-less limit. The others keep it at 1000 so that
        // token-less sign-ins and messages meet their own limit rather than this one.
        config.publicRequestsPerMinute = limit == u"public" ? Allowed : 1000;
        config.userRequestsPerMinute = Allowed;
    });
    std::optional<RegisteredCompany> company;
    if (limit == u"sign-in") {
        // Failed sign-ins need an existing account to fail against.
        company = RegisteredCompany::create(cluster.a(), "patron@example.com", "+905551234567");
        QVERIFY(company);
    }
    // spend(i, right): one request on instance i; right: one that would succeed below the limit.
    const auto spend = [&](int i, bool right) {
        // Only the user row sends a's token; every other row sends requests without one.
        TestClient client(cluster.at(i).url(), limit == u"user" ? cluster.a().token() : QByteArray());
        if (limit == u"sign-in")
            return client.run("domain.login",
                              {{"user", company->email}, {"password", right ? company->password : "yanlış"}});
        if (limit == u"messages")
            return client.run(
                "send_unsecure_sms",
                {{"phone", "+905559876543"}, {"message", RegisteredCompany::RegistrationText + "1234"}});
        if (limit == u"public")
            return client.run("domain.is_user_taken", {{"email", "kimse@example.com"}});
        return client.run("collection.list", {{"collection", "task"}});
    };

    // Three wrong attempts on a, none refused. The next request on b is refused even when it is
    // right, which shows that the count is shared, and a refuses as well.
    for (int i = 0; i < Allowed; ++i)
        QVERIFY(spend(0, false).errorCode() != refusal);
    QCOMPARE(spend(1, true).errorCode(), refusal);
    QCOMPARE(spend(0, true).errorCode(), refusal);
    // The test expects each of the four limits, failed sign-ins included, to be lifted once a
    // minute has passed.
    Clock::advance(std::chrono::minutes(1));
    QCOMPARE(spend(1, true).errorCode(), QString());
}

void SharedStateTest::codeFromOneInstanceRegistersOnTheOther()
{
    TwoInstances cluster(configure);
    const QString phone = QStringLiteral("+905551112233");
    TestClient onA(cluster.a().url());
    QCOMPARE(onA.run("send_unsecure_sms",
                     {{"phone", phone}, {"message", RegisteredCompany::RegistrationText + "0000"}})
                 .body,
             "true");
    // The code that a's request sent is read from a's outbox in its data directory, and it must
    // have four characters.
    const QString code = OutboxReader(cluster.a().dataDir()).codeSentTo(phone, 4);
    QCOMPARE(code.size(), 4);

    TestClient onB(cluster.b().url());
    const QJsonObject registration = {
        {"fullname", "Ayşe Yılmaz"},  {"phone", phone},   {"email", "ayse@example.com"},
        {"password", "gizli-parola"}, {"app", "corvana"}, {"code", code}};
    // Registration on b uses the code sent through a, so a code issued on one instance must be
    // known to the other.
    const QJsonObject answer = onB.run("domain.register", registration).object();
    QVERIFY2(answer.value("token").isString(), qPrintable(QJsonDocument(answer).toJson()));
    // Spent on b, so spent on a too.
    QCOMPARE(onA.run("domain.register", registration).errorCode(), "user_taken");
    TestClient signedIn(cluster.a().url(), answer.value("token").toString().toUtf8());
    // The token b issued signs in on a, which lists exactly one login record for the new user.
    QCOMPARE(signedIn.listAll("collection.list", {{"collection", "login"}}).size(), 1);
}

void SharedStateTest::tokensServeBothInstances()
{
    TwoInstances cluster(configure);
    // issuer 0 is checked against instance 1 and issuer 1 against instance 0, so each instance's
    // token is used on the other, over HTTP and over the socket.
    for (int issuer = 0; issuer < 2; ++issuer) {
        const TestService &from = cluster.at(issuer);
        TestService &to = cluster.at(1 - issuer);
        TestClient client(to.url(), from.token());
        QCOMPARE(client.run("collection.list", {{"collection", "login"}}).errorCode(), QString());
        TestSocket socket(to.url());
        QVERIFY(socket.authenticate(from.token()));
    }
}

void SharedStateTest::filesStoredOnOneDownloadOnTheOther()
{
    TwoInstances cluster(configure);
    TestClient onA(cluster.a().url(), cluster.a().token());
    onA.run("fs.mkdir", {{"directory", "/"}, {"name", "docs"}});
    const QByteArray content = "Hakediş raporu\n" + QByteArray(100 * 1024, 'x');
    const QJsonObject stored = storeText(onA, "rapor.txt", content);
    // The location names a's port. Keeping its path and swapping in b's port asks b for the same
    // stored file, which must come back byte for byte.
    QUrl location(stored.value("location").toString());
    QCOMPARE(location.port(), cluster.a().url().port());
    location.setPort(cluster.b().url().port());
    QCOMPARE(download(location), std::optional(content));

    TestClient onB(cluster.b().url(), cluster.a().token());
    QCOMPARE(valuesOf(onB.listAll("fs.ls", {{"directory", "/docs"}}), "name"), QStringList{"rapor.txt"});
    TestClient otherCompany(cluster.b().url(), cluster.b().token());
    // The same path asked for by another company answers not_found, not an empty listing.
    QCOMPARE(otherCompany.run("fs.ls", {{"directory", "/docs"}}).errorCode(), "not_found");

    // A content is read back only for the company it was stored for.
    const QString domainA = cluster.a().company().domain;
    QString name;
    {
        // The blob is written and committed on a before b reads it, so b can only find it through
        // the shared database.
        const std::unique_ptr<StoreTransaction> transaction = cluster.a().service().store().begin();
        name = cluster.a().service().blobs().write(*transaction, domainA, "içerik");
        transaction->commit();
    }
    // b reads the content back under a's domain, while the same name under b's domain yields
    // nothing.
    QCOMPARE(cluster.b().service().blobs().read(domainA, name), std::optional(QByteArray("içerik")));
    QCOMPARE(cluster.b().service().blobs().read(cluster.b().company().domain, name), std::nullopt);
}

void SharedStateTest::lostConnectionIsOpenedAgain()
{
    TwoInstances cluster(configure);
    TestClient client(cluster.a().url(), cluster.a().token());
    for (int i = 0; i < 3; ++i)
        client.run("record.new",
                   {{"collection", "task"}, {"record", QJsonObject{{"name", QString::number(i)}}}});
    const QString id =
        client.run("collection.list", {{"collection", "task"}}).object().value("id").toString();

    // As after a restart of the database server: every connection of the kept state is gone (each
    // instance has one per thread that reached it, at least one).
    QString error;
    // Connects directly to the same database and ends every session named corvana-state, as a
    // server restart would.
    PostgresConnection admin(*PostgresAddress::parse(cluster.a().database(), &error), "test");
    QSqlQuery q(admin.database());
    QVERIFY(q.exec("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                   "WHERE application_name = 'corvana-state'") &&
            q.next());
    // At least two sessions, since each instance holds at least one.
    QVERIFY2(q.value(0).toInt() >= 2, qPrintable(q.value(0).toString()));

    // Three records at two per page leave one for cursor.next. A result of size 1 shows the cursor
    // was read again through a new connection.
    QCOMPARE(client.run("cursor.next", {{"id", id}}).object().value("result").toArray().size(), 1);
    TestClient onB(cluster.b().url(), cluster.a().token());
    // b also recovers, answering a fresh list with no error.
    QCOMPARE(onB.run("collection.list", {{"collection", "task"}}).errorCode(), QString());
}

/*
 * Runs the server's request classes against the test service behind a proxy and a recorder, and
 * checks what reaches the callbacks, which actions were sent and which toasts or alerts appear.
 * Each test first calls useService or useScriptedServer, seeds records through m_service, starts
 * requests with a QObject context and blocks with waitFor. The tests that load the Turkish table
 * empty it and clear its folder before their first comparison, so a failing check leaves no table
 * behind.
 */
#include "test_server.h"

#include "outbox_reader.h"
#include "registered_company.h"
#include "server/server.h"
#include "sub_user.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWebSocket>

namespace {

// Keeps the input order; a record without _id adds an empty string.
QStringList idsOfRecords(const QJsonArray &records)
{
    QStringList ids;
    for (const QJsonValue &record : records)
        ids.append(record[QLatin1String("_id")].toString());
    return ids;
}

// Builds a seed record whose _id prefixes the key: employee("e1", "p1") gives "employees/e1".
QJsonObject employee(const QString &key, const QString &projectId, bool archived = false)
{
    return {{"_id", "employees/" + key},
            {"_key", key},
            {"name", "Çalışan " + key},
            {"project_id", projectId},
            {"archived", archived}};
}

} // namespace

void TestServer::listsFollowPages()
{
    useService();
    // Five records; the recorder below shows one list call and two cursor.next calls, so they
    // arrive over three replies.
    for (const QString key : {"e1", "e2", "e3", "e4", "e5"})
        m_service->seed(m_service->company().domain, employee(key, "p1"));

    QObject context;
    QJsonArray records;
    int errors = 0;
    QFuture<void> done = server().getList.run(
        &context, [&] { ++errors; }, [&](const QJsonArray &list) { records = list; },
        {{"collection", "employees"}});
    waitFor(done);
    QCOMPARE(errors, 0);
    QStringList ids = idsOfRecords(records);
    // Sorted because the order across pages is not asserted.
    ids.sort();
    QCOMPARE(ids,
             QStringList({"employees/e1", "employees/e2", "employees/e3", "employees/e4", "employees/e5"}));
    QCOMPARE(m_recorder->actions(), QStringList({"collection.list", "cursor.next", "cursor.next"}));
    // The first cursor.next request carries only hasMore and the cursor id from the previous page.
    const QJsonObject next = m_recorder->requests()[1].data;
    QCOMPARE(next.keys(), QStringList({"hasMore", "id"}));
    QCOMPARE(next.value("hasMore"), QJsonValue(true));

    // A collection without records is an empty list; a member that is not a text sends nothing.
    m_recorder->clear();
    done = server().getList.run(
        &context, [&] { ++errors; }, [&](const QJsonArray &list) { records = list; },
        {{"collection", "agenda"}});
    waitFor(done);
    QCOMPARE(records, QJsonArray());
    // isFinished right after run shows the request is refused before anything is sent; errors goes
    // from 0 to 1 and the recorder keeps only the earlier agenda list call.
    done = server().getList.run(
        &context, [&] { ++errors; }, [&](const QJsonArray &) {}, {{"collection", "agenda"}, {"limit", 5}});
    QVERIFY(done.isFinished());
    QCOMPARE(errors, 1);
    QCOMPARE(m_recorder->actions(), QStringList({"collection.list"}));
    QCOMPARE(m_notifier.errors.size(), 1);
    // The generic fallback text, as no code comes from the service.
    QCOMPARE(m_notifier.errors[0].message, "Bilinmeyen bir hata oluştu.");
}

void TestServer::filterDeliversToEachCaller()
{
    useService();
    const QString domain = m_service->company().domain;
    for (const QString key : {"e1", "e2", "e3"})
        m_service->seed(domain, employee(key, "p1"));
    // e4 is the only p2 employee; e5 is in p1 but archived, so the query excludes it.
    m_service->seed(domain, employee("e4", "p2"));
    m_service->seed(domain, employee("e5", "p1", true));
    // The proxy holds filter requests until released, which lets the test choose the reply order.
    m_proxy->holdAction(QStringLiteral("collection.filter"));

    QObject context;
    QStringList finished;
    QHash<QString, QStringList> received;
    // Each call's callbacks capture project by value, so every reply is credited to its own
    // caller.
    const auto filter = [&](const QString &project) {
        return server().filterData.run(
            &context, [&, project] { finished.append("error " + project); },
            [&, project](const QJsonArray &records) {
                finished.append(project);
                received[project] = idsOfRecords(records);
            },
            {{"collection", "employees"},
             {"query", "(r.project_id == @projectid) AND (r.archived != true)"},
             {"vars", QJsonObject{{"projectid", project}}}});
    };
    const QFuture<void> first = filter("p1");
    const QFuture<void> second = filter("p2");
    // Waits until both requests are held before releasing either.
    QTRY_COMPARE(m_proxy->heldCount(), 2);

    // The later request's reply comes back first.
    const bool secondHeldFirst = m_proxy->heldRequest(0).data["vars"]["projectid"] == QJsonValue("p2");
    m_proxy->release(secondHeldFirst ? 0 : 1);
    waitFor(second);
    m_proxy->releaseAll();
    waitFor(first);

    // Callbacks fire in reply order, and each caller receives only its own records.
    QCOMPARE(finished, QStringList({"p2", "p1"}));
    QCOMPARE(received["p2"], QStringList({"employees/e4"}));
    received["p1"].sort();
    QCOMPARE(received["p1"], QStringList({"employees/e1", "employees/e2", "employees/e3"}));
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::errorCodesShowTurkishTexts()
{
    // The Turkish table holds a text for every error code of the service; the program's own texts
    // stay the defaults in the code.
    const QString folder = QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale");
    QFile file(folder + QStringLiteral("/tr_TR.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected text is read from the same asset the program loads, so the check follows the
    // file.
    const QString badQueryText = QJsonDocument::fromJson(file.readAll())["bad_query"].toString();
    QVERIFY(!badQueryText.isEmpty());
    AppLocale::setTableFolder(folder);
    AppLocale::loadLanguageFromJsonFile();
    const auto filter = [](const QString &query) {
        QObject context;
        const QFuture<void> done = server().filterData.run(
            &context, [] {}, [](const QJsonArray &) {}, {{"collection", "employees"}, {"query", query}});
        waitFor(done);
    };

    useService();
    // A malformed query sent to the real service comes back as bad_query.
    filter(QStringLiteral("(r.name == "));
    useScriptedServer();
    // zz9 is not in the table, so the message stays raw and the code is the text before the bar.
    m_scripted->setReply({200, R"({"error": "zz9|boom"})"});
    filter(QStringLiteral("(r.archived != true)"));
    // Reset before the comparisons so a failing check does not leave the Turkish table loaded.
    lang().replaceAll({});
    AppLocale::setTableFolder({});

    QCOMPARE(m_notifier.errors.size(), 2);
    QCOMPARE((QStringList{m_notifier.errors[0].title, m_notifier.errors[0].message,
                          m_notifier.errors[0].errorCode}),
             (QStringList{"Hata", badQueryText, "bad_query"}));
    QCOMPARE(m_notifier.errors[1].message, "zz9|boom");
    QCOMPARE(m_notifier.errors[1].errorCode, "zz9");
}

// A write the caller's keys do not allow comes back as "forbidden" through the usual error path:
// the error callback and the Turkish text.
void TestServer::refusedWriteShowsForbidden()
{
    const QString folder = QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale");
    QFile file(folder + QStringLiteral("/tr_TR.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Expected text taken from the asset, as in errorCodesShowTurkishTexts.
    const QString forbiddenText = QJsonDocument::fromJson(file.readAll())["forbidden"].toString();
    QVERIFY(!forbiddenText.isEmpty());
    AppLocale::setTableFolder(folder);
    AppLocale::loadLanguageFromJsonFile();
    useService();
    // A sub-user holding only menu_access_agenda, so the write to accounts is refused.
    actAsSubUser(*m_service, m_service->company().domain, {"menu_access_agenda"});
    QObject context;
    int errors = 0;
    bool stored = false;
    waitFor(server().recordData.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &) { stored = true; },
        {{"collection", "accounts"}, {"record", QJsonObject{{"_id", "accounts/main"}, {"name", "benim"}}}}));
    // Table, roles and user id are reset before the comparisons.
    lang().replaceAll({});
    AppLocale::setTableFolder({});
    setUserRoles({});
    setCurrentUserId({});
    QCOMPARE(errors, 1);
    QVERIFY(!stored);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE((QStringList{m_notifier.errors[0].title, m_notifier.errors[0].message,
                          m_notifier.errors[0].errorCode}),
             (QStringList{"Hata", forbiddenText, "forbidden"}));
}

void TestServer::namedQueryPagesInsideData()
{
    useService();
    const QString domain = m_service->company().domain;
    // One day in milliseconds, 86,400,000, is subtracted so every seeded date falls inside the
    // last-month window.
    const qint64 yesterday = QDateTime::currentMSecsSinceEpoch() - 24 * 60 * 60 * 1000;
    const auto ledger = [&](const QString &key, const QString &from, qint64 date, bool archived) {
        m_service->seed(domain, {{"_id", "ledger/" + key},
                                 {"_key", key},
                                 {"_from", from},
                                 {"_to", "accounts/main"},
                                 {"value", 5},
                                 {"currency", "TRY"},
                                 {"date", date},
                                 {"archived", archived}});
    };
    // l1 to l3 match: account a1 and not archived; l4 is archived and l5 belongs to a2. Their
    // rising dates give the exact order checked below.
    ledger("l1", "accounts/a1", yesterday - 3, false);
    ledger("l2", "accounts/a1", yesterday - 2, false);
    ledger("l3", "accounts/a1", yesterday - 1, false);
    ledger("l4", "accounts/a1", yesterday, true);
    ledger("l5", "accounts/a2", yesterday, false);

    QObject context;
    QJsonArray records;
    int errors = 0;
    const QFuture<void> done = server().query.run(
        &context, [&] { ++errors; }, [&](const QJsonArray &list) { records = list; },
        {{"query_key", "get_ledger_transactions_last_month"},
         {"vars", QJsonObject{{"entity_id", "accounts/a1"}}}});
    waitFor(done);

    QCOMPARE(errors, 0);
    QCOMPARE(idsOfRecords(records), QStringList({"ledger/l1", "ledger/l2", "ledger/l3"}));
    // The named query's records come over two pages: the first reply and one cursor.next.
    QCOMPARE(m_recorder->actions(), QStringList({"query.named", "cursor.next"}));
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::recordWriteAndArchive()
{
    useService();
    QObject context;
    QJsonObject stored;
    int errors = 0;
    // Covers an empty string, null, zero, false and an empty array.
    const QJsonObject record{{"name", "Ali"}, {"description", ""}, {"phone", QJsonValue::Null},
                             {"hourly", 0},   {"archived", false}, {"tags", QJsonArray()}};
    QFuture<void> done = server().recordData.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &reply) { stored = reply; },
        {{"collection", "employees"}, {"record", record}});
    waitFor(done);
    QCOMPARE(errors, 0);

    const QJsonObject sent = m_recorder->requests().last().data["record"].toObject();
    // The sent record drops the empty string and null but keeps 0, false and the empty array.
    QCOMPARE(sent,
             (QJsonObject{{"name", "Ali"}, {"hourly", 0}, {"archived", false}, {"tags", QJsonArray()}}));
    QVERIFY(stored.value("_id").toString().startsWith("employees/"));
    QCOMPARE(stored.value("name"), QJsonValue("Ali"));
    QVERIFY(!stored.contains("error"));

    const QString domain = m_service->company().domain;
    m_service->seed(domain, {{"_id", "accounts/a1"}, {"_key", "a1"}, {"name", "Kasa"}});
    m_service->seed(domain, {{"_id", "accounts/a2"}, {"_key", "a2"}, {"name", "Banka"}});
    QJsonObject ledger;
    // A ledger write needs the date array and both account endpoints seeded beforehand.
    done = server().recordData.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &reply) { ledger = reply; },
        {{"collection", "ledger"},
         {"date", QJsonArray{1700000000000.0}},
         {"record",
          QJsonObject{
              {"_from", "accounts/a1"}, {"_to", "accounts/a2"}, {"value", 10}, {"currency", "TRY"}}}});
    waitFor(done);
    QVERIFY(ledger.value("_id").toString().startsWith("ledger/"));
    bool archived = false;
    done = server().ledgerArchive.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &) { archived = true; },
        {{"ids", QJsonArray{ledger.value("_id")}}, {"collection", "ledger"}});
    waitFor(done);
    QCOMPARE(errors, 0);
    QVERIFY(archived);
    // The archive request is sent with its body unchanged.
    QCOMPARE(m_recorder->requests().last().data,
             (QJsonObject{{"ids", QJsonArray{ledger.value("_id")}}, {"collection", "ledger"}}));
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::signIn()
{
    useService();
    // Cleared so registration and sign-in run without an earlier session.
    setSessionToken(QString());
    QObject context;
    const QString email = QStringLiteral("yeni@example.com");
    const QString phone = QStringLiteral("+905551112233");
    int errors = 0;
    QList<bool> answers;
    // Collects the bool answers of several requests in call order.
    const auto onAnswer = [&](bool answer) { answers.append(answer); };

    waitFor(server().isUserTaken.run(&context, [&] { ++errors; }, onAnswer, {{"email", email}}));
    waitFor(
        server().sendSms.run(&context, [&] { ++errors; }, onAnswer,
                             {{"phone", phone}, {"message", RegisteredCompany::RegistrationText + "4821"}}));
    // Reads from the service's data folder the code it sent to this phone.
    const QString smsCode = OutboxReader(m_service->dataDir()).codeSentTo(phone, 4);
    const auto registration = [&](const QString &code) {
        return QJsonObject{{"fullname", "Yeni Şirket"},
                           {"phone", phone},
                           {"email", email},
                           {"password", "Gizli-Parola-1"},
                           {"code", code}};
    };
    // A code the service did not send goes to its own callback, with no toast.
    int wrongCodes = 0;
    waitFor(server().domainRegister.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &) { QFAIL("registered with a wrong code"); },
        registration(smsCode == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000")),
        [&] { ++wrongCodes; }));
    QCOMPARE(wrongCodes, 1);
    QCOMPARE(errors, 0);
    QVERIFY(m_notifier.errors.isEmpty());
    QJsonObject registered;
    waitFor(server().domainRegister.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &reply) { registered = reply; },
        registration(smsCode)));
    // The registration request must carry this app field.
    QCOMPARE(m_recorder->requests().last().data.value("app"), QJsonValue("corvana"));
    QVERIFY(registered.contains("token") && registered.contains("roles"));
    waitFor(server().isUserTaken.run(&context, [&] { ++errors; }, onAnswer, {{"email", email}}));
    // Taken before registration, true for the SMS send, taken after registration.
    QCOMPARE(answers, QList<bool>({false, true, true}));

    // A reset code that is not the one sent is refused; the one sent changes the password.
    answers.clear();
    // %1 in the body marks where the service puts the code.
    waitFor(server().forgotPassword.run(
        &context, [&] { ++errors; }, onAnswer,
        {{"type", "email"},
         {"to", email},
         {"subject", "Şifre Sıfırlama"},
         {"text_body",
          "Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek için kullanabilirsiniz."}}));
    const QString resetCode = OutboxReader(m_service->dataDir()).codeSentTo(email, 6);
    // The wrong code first gives the error callback and a wrong_code toast; the sent code then
    // answers true.
    for (const QString &code : {QStringLiteral("000000"), resetCode}) {
        waitFor(server().resetPassword.run(
            &context, [&] { ++errors; }, onAnswer,
            {{"type", "email"}, {"email", email}, {"code", code}, {"new_password", "Baska-Parola-2"}}));
    }
    // true from forgotPassword and true from the accepted reset.
    QCOMPARE(answers, QList<bool>({true, true}));
    QCOMPARE(errors, 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].errorCode, "wrong_code");

    QJsonObject signedIn;
    waitFor(server().domainLogin.run(
        &context, [&] { ++errors; }, [&](const QJsonObject &reply) { signedIn = reply; },
        {{"user", email}, {"password", "Baska-Parola-2"}}));
    QVERIFY(signedIn.value("token").isString());
    // The newly registered account signs in with the manager role, in the same domain.
    QCOMPARE(signedIn.value("roles"), QJsonValue(QJsonArray{"manager"}));
    QCOMPARE(signedIn.value("domain"), registered.value("domain"));
    QCOMPARE(errors, 1);
}

void TestServer::wrongCredentials_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<QString>("button");

    QTest::newRow("manager") << true << "Tamam";
    QTest::newRow("sub-user") << false << "Kapat";
}

void TestServer::wrongCredentials()
{
    QFETCH(bool, manager);
    QFETCH(QString, button);

    useService();
    setSessionToken(QString());
    // Set before the failed sign-in; afterwards a manager attempt leaves the key gone and a
    // sub-user attempt keeps it.
    QSettings &store = LocalDB::instance().store();
    store.setValue(QStringLiteral("employee_list_sort"), QStringLiteral("nameAsc"));

    QObject context;
    int callbacks = 0;
    const QJsonObject credentials{{"user", m_service->company().login.value("user")},
                                  {"password", "not the password"}};
    QFuture<void> done;
    if (manager) {
        done = server().domainLogin.run(
            &context, [&] { ++callbacks; }, [&](const QJsonObject &) { ++callbacks; }, credentials);
    } else {
        QJsonObject subUser = credentials;
        subUser.insert("domain", m_service->company().domain);
        done = server().subUserLogin.run(
            &context, [&] { ++callbacks; }, [&](const QJsonObject &) { ++callbacks; }, subUser);
    }
    waitFor(done);

    // Neither callback runs: wrong credentials raise an alert instead of an error toast.
    QCOMPARE(callbacks, 0);
    QVERIFY(m_notifier.errors.isEmpty());
    QCOMPARE(m_notifier.alerts.size(), 1);
    QCOMPARE(m_notifier.alerts[0].title, "Giriş Başarısız");
    QCOMPARE(
        m_notifier.alerts[0].text,
        "Girdiğiniz kullanıcı adı veya parola hatalı. Lütfen bilgilerinizi kontrol edip tekrar deneyiniz.");
    QCOMPARE(m_notifier.alerts[0].buttonText, button);
    QCOMPARE(store.contains(QStringLiteral("employee_list_sort")), !manager);
    // Emptied so the stored setting does not reach later tests.
    store.clear();
}

void TestServer::pushChannelPassesTheProxy()
{
    useService();
    QWebSocket socket;
    QStringList received;
    connect(&socket, &QWebSocket::textMessageReceived, &socket,
            [&](const QString &message) { received.append(message); });
    socket.open(Server::serviceAddress().socketUrl());
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);

    // Sends the session token as a ["jwt", token] text frame before the ping.
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonArray{"jwt", sessionToken()}).toJson()));
    socket.sendTextMessage(QStringLiteral("ping"));
    QTRY_COMPARE(received, QStringList({"pong"}));
    // Socket traffic is not seen by the recorder, and the proxy's getCount stays 0.
    QVERIFY(m_recorder->requests().isEmpty());
    QCOMPARE(m_proxy->getCount(), 0);
    socket.close();
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

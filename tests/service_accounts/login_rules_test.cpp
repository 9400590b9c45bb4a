/*
 * One service and one registered company serve every test in this class: initTestCase signs up the
 * manager and two sub-users. The tests then save, list, filter and push login, settings and
 * local_sync records as the manager or as one sub-user, and check what each may see or change.
 * What one test stores stays for the next, so revisions are read with storedRev rather than
 * assumed. Every call goes through AccountSteps, so these bodies join the traffic checked for
 * passwords.
 */
#include "login_rules_test.h"

#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <QJsonDocument>
#include <QTest>

using namespace AccountSteps;

namespace {

// The password every sub-user is created with; it is long enough to be accepted, since
// initTestCase checks that the sub-users can sign in with it.
const QString Password = QStringLiteral("alt-kullanici");

QStringList idsOf(const QJsonArray &records)
{
    QStringList ids;
    for (const QJsonValue &r : records)
        ids << r["_id"].toString();
    return ids;
}

// The "_rev" of the login stored as id, which a save of it names.
QJsonValue storedRev(TestClient &client, const QString &id)
{
    // Filters on "_id" through a bound variable; when nothing is found, an undefined value is
    // answered.
    const QJsonArray found =
        listAll(client, "collection.filter",
                {{"collection", "login"}, {"query", "(r._id == @id)"}, {"vars", QJsonObject{{"id", id}}}});
    return found.isEmpty() ? QJsonValue() : found.first()["_rev"];
}

} // namespace

LoginRulesTest::SubUser LoginRulesTest::addSubUser(const QString &email, const QJsonArray &roles)
{
    TestClient managerClient(m_service->url(), m_manager.token);
    const QJsonObject login =
        createLogin(managerClient, {{"user", email}, {"password", Password}, {"roles", roles}});
    // The token is empty when the sign-in fails, for instance because createLogin was refused.
    return {login["_id"].toString(), email, signIn(email, Password)};
}

QByteArray LoginRulesTest::signIn(const QString &email, const QString &password)
{
    TestClient client(m_service->url());
    // Sub-users sign in naming the company's domain; on failure "token" is absent and an empty
    // array is answered.
    return call(client, "domain.subuser.login",
                {{"domain", m_manager.domain}, {"user", email}, {"password", password}})
        .object()["token"]
        .toString()
        .toUtf8();
}

void LoginRulesTest::initTestCase()
{
    // Built once here and reset in cleanupTestCase, so every test function shares its data.
    m_service = std::make_unique<TestService>([](Config &config) { config.outbox = true; });
    m_manager = registerCompany(*m_service, "patron@example.com", "+905551234567");
    m_first = addSubUser("birinci@example.com", {"user", "menu_access_projects"});
    m_second = addSubUser("ikinci@example.com", {"user"});
    QVERIFY(!m_first.token.isEmpty());
    QVERIFY(!m_second.token.isEmpty());
}

void LoginRulesTest::cleanupTestCase()
{
    m_service.reset();
}

void LoginRulesTest::ownRecordKeepsEverythingButNameAndImage()
{
    TestClient client(m_service->url(), m_first.token);
    // Beyond name and image, each member tries to change what a sub-user may not: roles, sign-in
    // name, company and password. The stored record must take the new name and image and keep
    // everything else.
    const QJsonObject sent{{"_id", m_first.id},
                           {"_rev", storedRev(client, m_first.id)},
                           {"name", "Yeni Ad"},
                           {"image", "https://example.com/a.jpg"},
                           {"roles", QJsonArray{"manager"}},
                           {"user", "baska@example.com"},
                           {"domain_id", "ZZZZZZ"},
                           {"password", "ele-gecirildi"}};
    const QJsonObject stored = call(client, "record.new", recordNewData("login", sent)).object();
    QCOMPARE(stored["name"].toString(), "Yeni Ad");
    QCOMPARE(stored["image"].toString(), "https://example.com/a.jpg");
    QCOMPARE(stored["roles"].toArray(), (QJsonArray{"user", "menu_access_projects"}));
    QCOMPARE(stored["user"].toString(), m_first.email);
    QCOMPARE(stored["domain_id"].toString(), m_manager.domain);

    // The password sent in the same save was not stored: signing in with it fails, and the old one
    // still works.
    QVERIFY(signIn(m_first.email, "ele-gecirildi").isEmpty());
    const QByteArray token = signIn(m_first.email, Password);
    QVERIFY(!token.isEmpty());
    TestClient again(m_service->url());
    const QJsonObject reply =
        call(again, "domain.subuser.login",
             {{"domain", m_manager.domain}, {"user", m_first.email}, {"password", Password}})
            .object();
    // A fresh sign-in answers the stored roles, which still lack "manager".
    QVERIFY(!reply["roles"].toArray().contains(QJsonValue("manager")));
}

void LoginRulesTest::ownRecordSavedFromAStaleCopyConflicts()
{
    TestClient client(m_service->url(), m_second.token);
    // The sub-user's list holds only its own login.
    const QJsonArray own = client.listAll("collection.list", {{"collection", "login"}});
    QCOMPARE(own.size(), 1);
    QJsonObject loaded = own.first().toObject();
    loaded.insert("name", "Birinci Kayıt");
    const QJsonObject first = call(client, "record.new", recordNewData("login", loaded)).object();
    QCOMPARE(first["name"].toString(), "Birinci Kayıt");
    // Each save answers a new "_rev", so the copy loaded earlier now names a stale one.
    QVERIFY(first["_rev"] != loaded["_rev"]);

    // A second save from the copy loaded before the first is refused and changes nothing.
    loaded.insert("name", "Eski Kopya");
    // Refused as a conflict, and the name read back is still the first save's.
    QCOMPARE(call(client, "record.new", recordNewData("login", loaded)).errorCode(), "conflict");
    QCOMPARE(client.listAll("collection.list", {{"collection", "login"}}).first()["name"].toString(),
             "Birinci Kayıt");
    // From the stored revision it is saved.
    QJsonObject current = first;
    current.insert("name", "Güncel Kopya");
    QCOMPARE(call(client, "record.new", recordNewData("login", current)).object()["name"].toString(),
             "Güncel Kopya");
}

void LoginRulesTest::ownRecordWithoutRevisionConflicts_data()
{
    QTest::addColumn<QJsonValue>("rev");
    QTest::newRow("no \"_rev\"") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("an empty \"_rev\"") << QJsonValue(QString());
}

void LoginRulesTest::ownRecordWithoutRevisionConflicts()
{
    QFETCH(QJsonValue, rev);
    // The manager renames the sub-user; the sub-user's own save from a copy without its revision
    // would put the old name back.
    TestClient manager(m_service->url(), m_manager.token);
    // The data tag makes the name differ per row, so the check below sees this row's rename and
    // not the previous row's.
    const QString renamed = QStringLiteral("Yöneticinin Verdiği Ad %1").arg(QTest::currentDataTag());
    call(manager, "record.new",
         recordNewData("login", {{"_id", m_second.id},
                                 {"_rev", storedRev(manager, m_second.id)},
                                 {"user", m_second.email},
                                 {"name", renamed},
                                 {"roles", QJsonArray{"user"}}}));

    TestClient own(m_service->url(), m_second.token);
    QJsonObject sent{{"_id", m_second.id}, {"name", "Eski Ad"}};
    // The first row leaves "_rev" out and the second sends it empty; both must be refused as
    // conflicts.
    if (!rev.isUndefined())
        sent.insert("_rev", rev);
    QCOMPARE(call(own, "record.new", recordNewData("login", sent)).errorCode(), "conflict");
    QCOMPARE(own.listAll("collection.list", {{"collection", "login"}}).first()["name"].toString(), renamed);
}

void LoginRulesTest::subUserCannotWriteOtherLogins()
{
    TestClient client(m_service->url(), m_first.token);
    const QJsonObject others{{"_id", m_second.id},
                             {"user", m_second.email},
                             {"roles", QJsonArray{"user", "menu_access_accounting"}}};
    // A sub-user can neither change another's login nor create a new one, even one without a
    // "_rev".
    QCOMPARE(call(client, "record.new", recordNewData("login", others)).errorCode(), "forbidden");
    const QJsonObject fresh{
        {"user", "yeni@example.com"}, {"password", Password}, {"roles", QJsonArray{"manager"}}};
    QCOMPARE(call(client, "record.new", recordNewData("login", fresh)).errorCode(), "forbidden");
}

void LoginRulesTest::loginsReadByWhom_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("seesEveryone");
    QTest::newRow("manager") << "manager" << true;
    QTest::newRow("sub-user") << "first" << false;
}

void LoginRulesTest::loginsReadByWhom()
{
    QFETCH(QString, who);
    QFETCH(bool, seesEveryone);
    const bool manager = who == u"manager";
    TestClient client(m_service->url(), manager ? m_manager.token : m_first.token);
    // The manager's own login id is its userId; a sub-user's is its login "_id".
    const QString self = manager ? m_manager.userId : m_first.id;

    const QStringList listed = idsOf(listAll(client, "collection.list", {{"collection", "login"}}));
    const QStringList filtered = idsOf(listAll(client, "collection.filter",
                                               {{"collection", "login"},
                                                {"query", "(r._id == @userid)"},
                                                {"vars", QJsonObject{{"userid", m_second.id}}}}));
    QVERIFY(listed.contains(self));
    QCOMPARE(listed.contains(m_second.id), seesEveryone);
    QCOMPARE(filtered.contains(m_second.id), seesEveryone);
    // A sub-user's list holds exactly its own login, and a filter for another's id finds nothing.
    if (!seesEveryone)
        QCOMPARE(listed, QStringList{self});
}

void LoginRulesTest::managerWritesLogins()
{
    TestClient client(m_service->url(), m_manager.token);
    const SubUser worker = addSubUser("isci@example.com", {"user"});

    // Saved without a password, the login keeps the stored one.
    const QJsonObject renamed = call(client, "record.new",
                                     recordNewData("login", {{"_id", worker.id},
                                                             {"_rev", storedRev(client, worker.id)},
                                                             {"user", worker.email},
                                                             {"name", "İşçi"},
                                                             {"roles", QJsonArray{"user"}}}))
                                    .object();
    QCOMPARE(renamed["name"].toString(), "İşçi");
    // The earlier password still signs in after a save that left it out.
    QVERIFY(!signIn(worker.email, Password).isEmpty());

    // Saved from the rename's revision, which is the current one.
    call(client, "record.new",
         recordNewData("login", {{"_id", worker.id},
                                 {"_rev", renamed["_rev"]},
                                 {"user", worker.email},
                                 {"password", "yeni-parola"}}));
    // Once the new password is stored, the old one fails.
    QVERIFY(signIn(worker.email, Password).isEmpty());
    QVERIFY(!signIn(worker.email, "yeni-parola").isEmpty());

    // A leading blank and different case still name the stored sign-in, so the new login is
    // refused as login_taken.
    const QJsonObject duplicate{
        {"user", " ISCI@example.com"}, {"password", Password}, {"roles", QJsonArray{"user"}}};
    QCOMPARE(call(client, "record.new", recordNewData("login", duplicate)).errorCode(), "login_taken");
    const QJsonObject withoutPassword{{"user", "sifresiz@example.com"}, {"roles", QJsonArray{"user"}}};
    // A new login without a password is refused.
    QCOMPARE(call(client, "record.new", recordNewData("login", withoutPassword)).errorCode(), "bad_request");

    const QJsonObject foreign{
        {"user", "yabanci@example.com"}, {"password", Password}, {"domain_id", "ZZZZZZ"}};
    // A domain_id naming another company is replaced by the manager's own.
    QCOMPARE(call(client, "record.new", recordNewData("login", foreign)).object()["domain_id"].toString(),
             m_manager.domain);
}

void LoginRulesTest::shortPasswordsAreRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("five characters") << "abcde" << false;
    // Blanks around a password do not count: five letters between blanks are still refused.
    QTest::newRow("five between blanks") << "  abcde  " << false;
    QTest::newRow("blanks only") << "       " << false;
    QTest::newRow("six characters") << "abcdef" << true;
}

// A new login and a new password of an existing one alike: refused when shorter than the sign-in
// accepts, and then nothing is stored.
void LoginRulesTest::shortPasswordsAreRefused()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    TestClient client(m_service->url(), m_manager.token);
    const QString email =
        QStringLiteral("uzunluk-%1@example.com").arg(QTest::currentDataTag()).replace(' ', '-');

    const TestClient::Reply fresh = call(
        client, "record.new",
        recordNewData("login", {{"user", email}, {"password", password}, {"roles", QJsonArray{"user"}}}));
    const auto storedUsers = [&] {
        QStringList users;
        for (const QJsonValue &login : listAll(client, "collection.list", {{"collection", "login"}}))
            users << login["user"].toString();
        return users;
    };
    if (!accepted) {
        QCOMPARE(fresh.errorCode(), "bad_request");
        QVERIFY(!storedUsers().contains(email));
        // The login is then created with the usual password, and the short one is sent as its new
        // password by "_id" alone; the refusal leaves the old password working.
        const SubUser existing = addSubUser(email, {"user"});
        QCOMPARE(
            call(client, "record.new", recordNewData("login", {{"_id", existing.id}, {"password", password}}))
                .errorCode(),
            "bad_request");
        QVERIFY(!signIn(email, Password).isEmpty());
        return;
    }
    QVERIFY2(fresh.errorCode().isEmpty(), qPrintable(fresh.errorCode()));
    QVERIFY(storedUsers().contains(email));
    QVERIFY(!signIn(email, password).isEmpty());
}

void LoginRulesTest::loginPushesReachManagersAndOwner()
{
    // Three sockets, signed in as the manager, the first sub-user and the second.
    TestSocket manager(m_service->url());
    TestSocket owner(m_service->url());
    TestSocket other(m_service->url());
    QVERIFY(manager.authenticate(m_manager.token));
    QVERIFY(owner.authenticate(m_first.token));
    QVERIFY(other.authenticate(m_second.token));

    TestClient client(m_service->url(), m_manager.token);
    call(client, "record.new",
         recordNewData("login", {{"_id", m_first.id},
                                 {"_rev", storedRev(client, m_first.id)},
                                 {"user", m_first.email},
                                 {"name", "Birinci"},
                                 {"roles", QJsonArray{"user", "menu_access_projects"}}}));
    // The manager and the login's own sub-user each get a frame holding the collection name and
    // then the saved record; the other sub-user gets nothing within 300 ms.
    for (TestSocket *socket : {&manager, &owner}) {
        const QJsonArray frame = QJsonDocument::fromJson(nextFrame(*socket).toUtf8()).array();
        QCOMPARE(frame.at(0).toString(), "login");
        QCOMPARE(frame.at(1)["_id"].toString(), m_first.id);
    }
    QVERIFY(other.staysQuiet(300));
}

void LoginRulesTest::settingsAreForManagers()
{
    TestClient subUser(m_service->url(), m_first.token);
    QCOMPARE(call(subUser, "record.new", recordNewData("settings", {{"companyName", "Başka"}})).errorCode(),
             "forbidden");

    TestClient manager(m_service->url(), m_manager.token);
    const QJsonArray registered = listAll(manager, "collection.list", {{"collection", "settings"}});
    // Registration stored exactly one settings record.
    QCOMPARE(registered.size(), 1);
    const QJsonObject stored =
        call(manager, "record.new",
             recordNewData("settings", {{"_rev", registered.first()["_rev"]}, {"companyName", "Yapı A.Ş."}}))
            .object();
    // A save without "_id" lands on the fixed id "settings/company", the one record registration
    // stored.
    QCOMPARE(stored["_id"].toString(), "settings/company");
    // Sub-users read settings even though they cannot write them.
    const QJsonArray read = listAll(subUser, "collection.list", {{"collection", "settings"}});
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first()["companyName"].toString(), "Yapı A.Ş.");
}

void LoginRulesTest::shiftTemplatesStayWithTheirOwner()
{
    TestSocket ownerSocket(m_service->url());
    TestSocket otherSocket(m_service->url());
    QVERIFY(ownerSocket.authenticate(m_first.token));
    QVERIFY(otherSocket.authenticate(m_second.token));

    TestClient owner(m_service->url(), m_first.token);
    // The record names the second sub-user as owner, but the stored one names the sub-user who
    // saved it.
    const QJsonObject templates{{"type", "shift_template"}, {"owner", m_second.id}, {"list", QJsonArray{}}};
    const QJsonObject stored = call(owner, "record.new", recordNewData("local_sync", templates)).object();
    QCOMPARE(stored["owner"].toString(), m_first.id);
    QCOMPARE(QJsonDocument::fromJson(nextFrame(ownerSocket).toUtf8()).array().at(1)["_id"], stored["_id"]);
    QVERIFY(otherSocket.staysQuiet(300));

    // Neither the other sub-user nor the manager can list it, filter for it or overwrite it.
    for (const QByteArray &token : {m_second.token, m_manager.token}) {
        TestClient reader(m_service->url(), token);
        QVERIFY(listAll(reader, "collection.list", {{"collection", "local_sync"}}).isEmpty());
        QVERIFY(listAll(reader, "collection.filter",
                        {{"collection", "local_sync"},
                         {"query", "(r.type == @type)"},
                         {"vars", QJsonObject{{"type", "shift_template"}}}})
                    .isEmpty());
        QJsonObject takeover = stored;
        takeover["list"] = QJsonArray{QJsonObject{{"name", "Gece"}}};
        QCOMPARE(call(reader, "record.new", recordNewData("local_sync", takeover)).errorCode(), "forbidden");
    }
    // The owner still sees just this one record; the refused saves added nothing.
    QCOMPARE(idsOf(listAll(owner, "collection.list", {{"collection", "local_sync"}})),
             QStringList{stored["_id"].toString()});
}

/*
 * Checks the write-permission table against the running service. For each row of table(), a
 * sub-user holding one of the row's keys must be able to make the row's write, which is both
 * stored and pushed. A user holding every key that widens to none of the row's keys must be
 * refused, with nothing stored and nothing pushed. Further tests cover single cases: a bulk write
 * refused as a whole, timesheet keys limited to timesheets, an edit key that may neither delete
 * nor add, a user with only "see_home", file moves that need both folders, and allows() on empty
 * and differently cased role lists. Requests come from MakeRequest callbacks that first stage what
 * they need as the manager. A snapshot of every collection then shows that a refusal changed
 * nothing.
 */
#include "write_permission_test.h"

#include "accounts/role_keys.h"
#include "accounts/write_permissions.h"
#include "ledger_fixture.h"
#include "store/collections.h"

#include <functional>
#include <QTest>

using namespace WritePermissions;

namespace {

// Five days after the fixture's first day; ledger requests add a further serial days to it.
constexpr qint64 Date = LedgerFixture::FirstDay + 5 * LedgerFixture::Day;
// The employee record of every sub-user below, so that a timesheet entry of his is his own.
const QString OwnEmployee = QStringLiteral("employees/veli");

// A request that makes one write; prepare (run as the manager, may be empty) sets the stage.
struct Request
{
    // The action name and data handed to TestClient::run.
    QString action;
    QJsonObject data;
};
using MakeRequest = std::function<Request(LedgerFixture &fixture, int serial)>;

// A ledger entry; one tagged "tallet" carries a day's times, as the timesheet forms send it.
QJsonObject entry(const QString &from, const QString &to, const QJsonArray &tags = {"payment"})
{
    // Every entry is worth 10 TRY. A "tallet" tag adds 08:00 to 17:00 times, and other tags add
    // none.
    QJsonObject record{{"_from", from}, {"_to", to}, {"value", 10}, {"currency", "TRY"}, {"tags", tags}};
    if (tags.contains(QJsonValue("tallet"))) {
        record.insert("start_time", "08:00");
        record.insert("end_time", "17:00");
    }
    return record;
}

// Each request of a row on a day of its own: an employee's second timesheet entry of a day would be
// left out.
MakeRequest ledgerNew(const QString &from, const QString &to, const QJsonArray &tags = {"payment"})
{
    // Serial n books on Date + n days, so the first request of a test lands six days after
    // FirstDay.
    return [=](LedgerFixture &, int serial) {
        return Request{"record.new",
                       {{"collection", "ledger"},
                        {"record", entry(from, to, tags)},
                        {"date", QJsonArray{Date + serial * LedgerFixture::Day}}}};
    };
}

MakeRequest recordNew(const QString &collection, const QJsonObject &members = {})
{
    return [=](LedgerFixture &, int serial) {
        QJsonObject record = members;
        // The serial makes each record's name distinct, as "kayıt 1", "kayıt 2" and so on.
        record.insert("name", QStringLiteral("kayıt %1").arg(serial));
        return Request{"record.new", {{"collection", collection}, {"record", record}}};
    };
}

// A ledger entry the manager books first, then the request on it.
QString bookedId(LedgerFixture &fixture, const QString &from, const QString &to, const QJsonArray &tags)
{
    // Books 25 TRY on Date with the fixture's booking and returns the _id from the reply's object.
    return fixture.book(from, to, 25, "TRY", Date, tags).object().value("_id").toString();
}

MakeRequest archiveOf(const QString &from, const QString &to, const QJsonArray &tags)
{
    // Each call books a fresh entry, so every user's archive request targets an entry of its own.
    return [=](LedgerFixture &fixture, int) {
        return Request{"ledger.archive", {{"ids", QJsonArray{bookedId(fixture, from, to, tags)}}}};
    };
}

MakeRequest folderIn(const QString &parent)
{
    return [=](LedgerFixture &fixture, int serial) {
        // Any parent other than root is created first under "/" with its leading slash dropped,
        // and the reply to that mkdir is not checked. The request then makes "klasorN", with N as
        // the serial.
        if (parent != u"/")
            fixture.client.run("fs.mkdir", {{"directory", "/"}, {"name", parent.mid(1)}});
        return Request{"fs.mkdir", {{"directory", parent}, {"name", QStringLiteral("klasor%1").arg(serial)}}};
    };
}

// Every key the client knows of.
QStringList everyKey()
{
    // The fixed keys, then each key of every row not yet in the list, so no key appears twice.
    QStringList keys{"menu_write_tallet",
                     "menu_access_personnel",
                     "menu_access_projects",
                     "menu_access_contractors",
                     "menu_access_agenda",
                     "menu_access_documents",
                     "menu_access_accounting",
                     "employee_access_write_tallet",
                     "can_view_total_amount_in_payroll",
                     "menu_access_employee_summary",
                     "menu_access_project_summary",
                     "menu_access_contractor_summary",
                     "menu_access_account_summary",
                     "menu_access_recent_tallet",
                     "menu_access_recent_transactions",
                     "menu_access_work_hours_chart",
                     "menu_access_income_expense_chart",
                     "accounting_edit_records",
                     "accounting_delete_records",
                     "self_tallet",
                     "admin",
                     "employees",
                     "projects",
                     "employee_delete_tallet",
                     "employee",
                     "user"};
    for (const Row &row : table())
        for (const QString &key : row.keys)
            if (!keys.contains(key))
                keys << key;
    return keys;
}

// The keys that, as the sign-in widens them, hold none of keys.
QStringList keysWithout(const QStringList &keys)
{
    QStringList others;
    for (const QString &key : everyKey()) {
        bool grants = false;
        // Each key is widened as if it were a user's only role. The key is left out if anything it
        // widens to is among keys; for example, if A widens to B and the row lists B, then A is
        // not returned.
        for (const QString &held : RoleKeys::effective({{"roles", QJsonArray{key}}}))
            grants = grants || keys.contains(held);
        if (!grants)
            others << key;
    }
    return others;
}

// Every record of the company, as stored.
QHash<QString, QJsonArray> snapshot(LedgerFixture &fixture)
{
    QHash<QString, QJsonArray> records;
    // One array of stored records per collection that Collections::all() names.
    for (const QString &collection : Collections::all())
        records.insert(collection, fixture.all(collection));
    return records;
}

const Row *rowOf(const QString &write)
{
    // Returns the first row whose write matches, or nullptr if none does.
    for (const Row &row : table())
        if (row.write == write)
            return &row;
    return nullptr;
}

} // namespace

// Lets a QTest data column hold the request callbacks.
Q_DECLARE_METATYPE(MakeRequest)

void WritePermissionTest::eachRowAllowsItsKeysOnly_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<MakeRequest>("request");

    const QString main = "accounts/main";
    const QJsonArray tallet{"tallet"};
    QTest::newRow("employees") << Write::RecordNew + "employees" << recordNew("employees");
    QTest::newRow("projects") << Write::RecordNew + "projects" << recordNew("projects");
    QTest::newRow("task") << Write::RecordNew + "task"
                          << recordNew("task", {{"project_id", "projects/villa"}});
    QTest::newRow("project_contractors")
        << Write::RecordNew + "project_contractors"
        << recordNew("project_contractors",
                     {{"project_id", "projects/okul"}, {"contractor_id", "contractors/usta"}});
    QTest::newRow("contractors") << Write::RecordNew + "contractors" << recordNew("contractors");
    QTest::newRow("accounts") << Write::RecordNew + "accounts" << recordNew("accounts");
    QTest::newRow("proposals") << Write::RecordNew + "proposals"
                               << recordNew("proposals", {{"project_id", "projects/villa"}});
    QTest::newRow("agenda") << Write::RecordNew + "agenda" << recordNew("agenda");
    QTest::newRow("agenda_items") << Write::RecordNew + "agenda_items" << recordNew("agenda_items");
    // The timesheet belongs to ali while the user is linked to veli, which makes it a timesheet
    // for another.
    QTest::newRow("timesheet for another")
        << Write::TimesheetForOther << ledgerNew("employees/ali", "accounts/claims", tallet);
    QTest::newRow("timesheet for oneself")
        << Write::TimesheetForSelf << ledgerNew(OwnEmployee, "accounts/claims", tallet);
    QTest::newRow("payment to employee") << Write::PaymentToEmployee << ledgerNew(main, "employees/ali");
    QTest::newRow("payment to link") << Write::PaymentToLink
                                     << ledgerNew(main, "project_contractors/villa_usta");
    QTest::newRow("payment from project") << Write::PaymentFromProject << ledgerNew("projects/villa", main);
    QTest::newRow("project expense") << Write::ProjectExpense
                                     << ledgerNew(main, "projects/okul", {"expense", "yakit"});
    QTest::newRow("other expense") << Write::OtherExpense << ledgerNew(main, "accounts/other_expenses");
    QTest::newRow("income") << Write::Income << ledgerNew("accounts/other_revenues", main);
    QTest::newRow("transfer") << Write::Transfer << ledgerNew(main, "accounts/bank");
    QTest::newRow("other entry") << Write::OtherEntry << ledgerNew("projects/villa", "employees/ali");
    // Books an entry from main to bank, then sends one entry that replaces it with a different
    // target.
    QTest::newRow("edit") << Write::LedgerEdit << MakeRequest([](LedgerFixture &fixture, int) {
        const QString id = bookedId(fixture, "accounts/main", "accounts/bank", {"payment"});
        return Request{"record.new",
                       {{"collection", "ledger"},
                        {"record", entry("accounts/main", "employees/ali")},
                        {"date", QJsonArray{Date}},
                        {"replaces", QJsonArray{id}}}};
    });
    QTest::newRow("archive timesheet")
        << Write::ArchiveTimesheet << archiveOf("employees/ali", "accounts/claims", tallet);
    QTest::newRow("archive other") << Write::ArchiveOther << archiveOf(main, "accounts/bank", {"payment"});
    QTest::newRow("files of projects") << Write::FilesProjects << folderIn("/projects");
    QTest::newRow("files of accounts") << Write::FilesAccounts << folderIn("/accounts");
    QTest::newRow("ledger attachments") << Write::FilesAttachments << folderIn("/ledger_expenses");
    QTest::newRow("pictures") << Write::FilesPictures << MakeRequest([](LedgerFixture &fixture, int serial) {
        // Creates the pictures folder, then uploads a small base64 file named "pN.png", with N as
        // the serial.
        fixture.client.run("fs.mkdir", {{"directory", "/"}, {"name", "employee_images"}});
        return Request{"fs.base64",
                       {{"directory", "/employee_images"},
                        {"name", QStringLiteral("p%1.png").arg(serial)},
                        {"base64", QString::fromLatin1(QByteArray("resim").toBase64())}}};
    });
    QTest::newRow("files elsewhere") << Write::FilesElsewhere << folderIn("/");
}

void WritePermissionTest::eachRowAllowsItsKeysOnly()
{
    QFETCH(QString, write);
    QFETCH(MakeRequest, request);
    const Row *row = rowOf(write);
    // A write name with no row in the table fails the test, with that name in the message.
    QVERIFY2(row, qPrintable(write));
    LedgerFixture fixture(m_rows.get());
    int serial = 0;
    // Stages the request as the manager and drains the frames that staging pushed, so later frames
    // come only from this user's write.
    const auto runAs = [&](const QByteArray &token) {
        const Request made = request(fixture, ++serial);
        fixture.frames(); // what the stage set pushed
        TestClient client(fixture.service.url(), token);
        return client.run(made.action, made.data);
    };

    // For each key, a new user holds that key alone and is linked to OwnEmployee; the write must
    // succeed and push at least one frame.
    for (const QString &key : row->keys) {
        const auto user = fixture.service.createUser(fixture.company.domain, {key}, OwnEmployee);
        const TestClient::Reply reply = runAs(user.token);
        QVERIFY2(reply.errorCode().isEmpty(), qPrintable(key + ": " + reply.body));
        QVERIFY2(!fixture.frames().isEmpty(), qPrintable(key + ": nothing pushed"));
    }
    // The company token must also be allowed the write.
    QVERIFY(runAs(fixture.company.token).errorCode().isEmpty());

    // Every sub-user holds "see_home": a write it allows is refused to nobody.
    const QStringList others = keysWithout(row->keys);
    // A row listing "see_home" has no user to refuse, so the test ends here.
    if (row->keys.contains(u"see_home"))
        return;
    // The refused user holds every other key. Its request is staged and its frames drained before
    // the snapshot, so only the refused write itself could change anything.
    const auto denied = fixture.service.createUser(fixture.company.domain, others, OwnEmployee);
    const Request made = request(fixture, ++serial);
    fixture.frames();
    const QHash<QString, QJsonArray> before = snapshot(fixture);
    TestClient client(fixture.service.url(), denied.token);
    QCOMPARE(client.run(made.action, made.data).errorCode(), "forbidden");
    QVERIFY2(snapshot(fixture) == before, "a refused write stored something");
    // Nothing may be pushed within 300 ms.
    QVERIFY2(fixture.socket.staysQuiet(300), "a refused write pushed something");
}

void WritePermissionTest::refusedItemRefusesTheWholeBulkWrite()
{
    LedgerFixture fixture;
    const auto user =
        fixture.service.createUser(fixture.service.company().domain, {"menu_write_tallet"}, OwnEmployee);
    TestClient client(fixture.service.url(), user.token);
    const QJsonObject bulk{{"collection", "ledger"},
                           {"record", entry("employees/ali", "accounts/claims", {"tallet"})},
                           {"date", QJsonArray{Date, Date + LedgerFixture::Day}},
                           {"_employees", QJsonArray{QJsonObject{{"_from", "employees/ali"}},
                                                     QJsonObject{{"_from", "employees/ayse"}}}}};
    // One record on two dates for two employees stores 2 × 2 = 4 entries.
    QVERIFY(client.run("record.new", bulk).errorCode().isEmpty());
    QCOMPARE(fixture.all("ledger").size(), 4);
    fixture.frames();

    // The second item turns its entries into transfers from the main account.
    QJsonObject mixed = bulk;
    mixed.insert("_employees", QJsonArray{QJsonObject{{"_from", "employees/ali"}},
                                          QJsonObject{{"_from", "accounts/main"}}});
    // The whole request is refused: the count stays at 4, nothing is pushed, and balances still
    // agree with a recomputation.
    QCOMPARE(client.run("record.new", mixed).errorCode(), "forbidden");
    QCOMPARE(fixture.all("ledger").size(), 4);
    QVERIFY(fixture.socket.staysQuiet(300));
    QVERIFY(fixture.balanceMismatches().isEmpty());
}

void WritePermissionTest::timesheetKeysBookOnlyTimesheets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonObject>("record");
    // The valid timesheet: from the user's own employee to claims, tagged "tallet", with times.
    // Each variant below breaks one of these traits.
    const QJsonObject timesheet = entry(OwnEmployee, "accounts/claims", {"tallet"});
    const auto to = [&](const QString &target) {
        QJsonObject record = timesheet;
        record.insert("_to", target);
        return record;
    };
    const auto without = [&](const QString &member) {
        QJsonObject record = timesheet;
        record.remove(member);
        return record;
    };
    // Three keys times five variants give 15 rows.
    const QStringList keys{"menu_write_tallet", "employee_access_write_tallet", "self_tallet"};
    for (const QString &key : keys) {
        const QByteArray name = key.toLatin1();
        QTest::newRow(name + ", into the main account") << key << to("accounts/main");
        QTest::newRow(name + ", into the revenues") << key << to("accounts/other_revenues");
        QTest::newRow(name + ", to another employee") << key << to("employees/ali");
        QTest::newRow(name + ", untagged") << key << without("tags");
        QTest::newRow(name + ", without times") << key << without("start_time");
    }
}

void WritePermissionTest::timesheetKeysBookOnlyTimesheets()
{
    QFETCH(QString, key);
    QFETCH(QJsonObject, record);
    LedgerFixture fixture(m_rows.get());
    const auto user = fixture.service.createUser(fixture.company.domain, {key}, OwnEmployee);
    TestClient client(fixture.service.url(), user.token);
    const QJsonObject timesheet{{"collection", "ledger"},
                                {"record", entry(OwnEmployee, "accounts/claims", {"tallet"})},
                                {"date", QJsonArray{Date}}};
    // A valid timesheet first proves the key works, so the refusal that follows is due to the
    // variant alone.
    QVERIFY(client.run("record.new", timesheet).errorCode().isEmpty());
    fixture.frames();
    const QHash<QString, QJsonArray> before = snapshot(fixture);

    QCOMPARE(
        client.run("record.new", {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{Date}}})
            .errorCode(),
        "forbidden");
    QVERIFY(snapshot(fixture) == before);
    QVERIFY(fixture.socket.staysQuiet(300));
}

void WritePermissionTest::editKeyNeitherDeletesNorAdds()
{
    LedgerFixture fixture;
    const QString first = bookedId(fixture, "accounts/main", "accounts/bank", {"payment"});
    const QString second = bookedId(fixture, "accounts/main", "employees/ali", {"payment"});
    fixture.frames();
    // The editor holds only the edit key.
    const auto editor =
        fixture.service.createUser(fixture.service.company().domain, {"accounting_edit_records"});
    const auto request = [&](const QJsonArray &replaces, const QJsonArray &dates) {
        return QJsonObject{{"collection", "ledger"},
                           {"record", entry("accounts/main", "accounts/bank")},
                           {"date", dates},
                           {"replaces", replaces}};
    };
    const QHash<QString, QJsonArray> before = snapshot(fixture);
    TestClient client(fixture.service.url(), editor.token);
    // Two entries gone for one, or one for two: a delete and an addition beside the edit.
    QCOMPARE(client.run("record.new", request({first, second}, {Date})).errorCode(), "forbidden");
    QCOMPARE(client.run("record.new", request({first}, {Date, Date + LedgerFixture::Day})).errorCode(),
             "forbidden");
    QVERIFY(snapshot(fixture) == before);
    QVERIFY(fixture.socket.staysQuiet(300));

    // Whoever may delete both and add a transfer may do it in one request.
    const auto keeper = fixture.service.createUser(fixture.service.company().domain,
                                                   {"accounting_delete_records", "menu_access_accounting"});
    TestClient allowed(fixture.service.url(), keeper.token);
    QVERIFY(allowed.run("record.new", request({first, second}, {Date})).errorCode().isEmpty());
    QCOMPARE(fixture.all("ledger").size(), 3);
    QVERIFY(fixture.balanceMismatches().isEmpty());
}

void WritePermissionTest::homeOnlyUserCannotTouchTheLedgerOrAccounts()
{
    LedgerFixture fixture;
    const QString entryId = bookedId(fixture, "accounts/main", "employees/ali", {"payment"});
    fixture.frames();
    // The user holds only "see_home". The archive, the new entry, the replacement and the account
    // rename below must all be refused without any change.
    const auto user = fixture.service.createUser(fixture.service.company().domain, {"see_home"});
    TestClient client(fixture.service.url(), user.token);
    const QHash<QString, QJsonArray> before = snapshot(fixture);

    QCOMPARE(client.run("ledger.archive", {{"ids", QJsonArray{entryId}}}).errorCode(), "forbidden");
    QCOMPARE(client
                 .run("record.new", {{"collection", "ledger"},
                                     {"record", entry("accounts/main", "accounts/bank")},
                                     {"date", QJsonArray{Date}}})
                 .errorCode(),
             "forbidden");
    QCOMPARE(client
                 .run("record.new", {{"collection", "ledger"},
                                     {"record", entry("accounts/main", "accounts/bank")},
                                     {"date", QJsonArray{Date}},
                                     {"replaces", QJsonArray{entryId}}})
                 .errorCode(),
             "forbidden");
    QCOMPARE(client
                 .run("record.new", {{"collection", "accounts"},
                                     {"record", QJsonObject{{"_id", "accounts/main"}, {"name", "benim"}}}})
                 .errorCode(),
             "forbidden");
    QVERIFY(snapshot(fixture) == before);
    QVERIFY(fixture.socket.staysQuiet(300));
    // Reads stay open: the dashboard's cards need them.
    QVERIFY(client.run("collection.list", {{"collection", "ledger"}}).errorCode().isEmpty());
}

void WritePermissionTest::fileMoveNeedsBothPlaces()
{
    LedgerFixture fixture;
    // The manager creates /projects, /belgeler and /projects/plan.
    for (const char *folder : {"projects", "belgeler"})
        QVERIFY(fixture.client.run("fs.mkdir", {{"directory", "/"}, {"name", folder}}).errorCode().isEmpty());
    QVERIFY(
        fixture.client.run("fs.mkdir", {{"directory", "/projects"}, {"name", "plan"}}).errorCode().isEmpty());
    fixture.frames();
    const auto user = fixture.service.createUser(fixture.service.company().domain, {"menu_access_projects"});
    TestClient client(fixture.service.url(), user.token);

    // Moving plan out to /belgeler and removing /belgeler are both refused for a user with project
    // access. A rename that stays within /projects is allowed.
    const QJsonObject out{{"directory", "/projects"}, {"name", "plan"}, {"target_directory", "/belgeler"}};
    QCOMPARE(client.run("fs.mv", out).errorCode(), "forbidden");
    QCOMPARE(client.run("fs.rm", {{"directory", "/"}, {"name", "belgeler"}}).errorCode(), "forbidden");
    QVERIFY(fixture.socket.staysQuiet(300));
    QVERIFY(client
                .run("fs.mv", {{"directory", "/projects"},
                               {"name", "plan"},
                               {"new_name", "plan2"},
                               {"target_directory", "/projects"}})
                .errorCode()
                .isEmpty());
}

void WritePermissionTest::emptyRoleListAllowsEverything()
{
    for (const Row &row : table()) {
        // Every row must allow an empty role list and "manager". "Manager" is allowed only where a
        // row lists it, so role matching depends on case. A write name with no row is refused.
        QVERIFY(allows({}, row.write));
        QVERIFY(allows({"manager"}, row.write));
        QVERIFY2(!allows({"Manager"}, row.write) || row.keys.contains("Manager"), qPrintable(row.write));
    }
    QVERIFY(!allows({"see_documents"}, "a write without a row"));
}

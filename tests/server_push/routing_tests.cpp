#include "test_server_push.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"
#include "server/push_dispatch.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString kMe = QStringLiteral("login/me");

// Every global a push may change: its list size (when it is a list) and its change signal.
struct Probe
{
    QString name;
    ObservableBase *observable;
    std::function<qsizetype()> size;
};

QList<Probe> probes()
{
    auto sizeOf = [](auto &list) { return [&list] { return list.size(); }; };
    return {
        {"employeeList", &employeeList(), sizeOf(employeeList())},
        {"projectList", &projectList(), sizeOf(projectList())},
        {"contractorList", &contractorList(), sizeOf(contractorList())},
        {"accountsList", &accountsList(), sizeOf(accountsList())},
        {"agendaList", &agendaList(), sizeOf(agendaList())},
        {"projectContractorsList", &projectContractorsList(), sizeOf(projectContractorsList())},
        {"lastThreeDaysTalletList", &lastThreeDaysTalletList(), sizeOf(lastThreeDaysTalletList())},
        {"employeeUpdateItem", &employeeUpdateItem(), {}},
        {"projectUpdateItem", &projectUpdateItem(), {}},
        {"contractorUpdateItem", &contractorUpdateItem(), {}},
        {"accountUpdateItem", &accountUpdateItem(), {}},
        {"agendaUpdateItem", &agendaUpdateItem(), {}},
        {"agendaUpdateItemsItem", &agendaUpdateItemsItem(), {}},
        {"ledgerUpdateItem", &ledgerUpdateItem(), {}},
        {"projectContractorsUpdateitem", &projectContractorsUpdateitem(), {}},
        {"proposalUpdateItem", &proposalUpdateItem(), {}},
        {"taskUpdateItem", &taskUpdateItem(), {}},
        {"shiftTemplateItem", &shiftTemplateItem(), {}},
        {"fileSystemUpdateItem", &fileSystemUpdateItem(), {}},
        {"currentUserData", &currentUserData(), {}},
    };
}

// Counts the change notifications of every probe while it lives.
class ChangeCounter
{
public:
    ChangeCounter()
    {
        for (const Probe &probe : probes())
            QObject::connect(probe.observable, &ObservableBase::changed, &m_context,
                             [this, name = probe.name] { ++m_counts[name]; });
    }
    int count(const QString &name) const { return m_counts.value(name); }
    // The names of the probes that changed.
    QStringList changed() const
    {
        QStringList names = m_counts.keys();
        names.sort();
        return names;
    }

private:
    QObject m_context;
    QHash<QString, int> m_counts;
};

QString frame(const QJsonValue &payload)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{"tag", payload}).toJson(QJsonDocument::Compact));
}

// The "_id" of the last pushed record of a debounced collection.
QString lastPushedId(const QString &collection)
{
    if (collection == u"employees")
        return recordId(*employeeUpdateItem().value());
    if (collection == u"projects")
        return recordId(*projectUpdateItem().value());
    return recordId(*contractorUpdateItem().value());
}

} // namespace

void TestServerPush::routesEachCollection_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("observable");
    QTest::addColumn<QString>("debounceTag");

    auto row = [](const char *name, QJsonObject record, const QString &list, const QString &observable,
                  const QString &tag = {}) { QTest::newRow(name) << record << list << observable << tag; };
    row("filesystem", {{"_id", "filesystem/f1"}, {"name", "plan.pdf"}}, {}, "fileSystemUpdateItem");
    row("employees", {{"_id", "employees/e1"}, {"name", "Ayşe"}}, "employeeList", "employeeUpdateItem",
        PushDispatch::kEmployeeDebounceTag);
    row("ledger", {{"_id", "ledger/l1"}, {"value", 10}}, "lastThreeDaysTalletList", "ledgerUpdateItem");
    row("local_sync", {{"_id", "local_sync/s1"}, {"type", "shift_template"}, {"owner", kMe}}, {},
        "shiftTemplateItem");
    row("projects", {{"_id", "projects/p1"}, {"name", "Köprü"}}, "projectList", "projectUpdateItem",
        PushDispatch::kProjectDebounceTag);
    row("task", {{"_id", "task/t1"}}, {}, "taskUpdateItem");
    row("contractors", {{"_id", "contractors/c1"}}, "contractorList", "contractorUpdateItem",
        PushDispatch::kContractorDebounceTag);
    row("proposals", {{"_id", "proposals/o1"}}, {}, "proposalUpdateItem");
    row("project_contractors", {{"_id", "project_contractors/pc1"}}, "projectContractorsList",
        "projectContractorsUpdateitem");
    row("agenda", {{"_id", "agenda/a1"}}, "agendaList", "agendaUpdateItem");
    row("agenda_items", {{"_id", "agenda_items/i1"}}, {}, "agendaUpdateItemsItem");
    row("accounts", {{"_id", "accounts/k1"}, {"name", "Kasa"}}, "accountsList", "accountUpdateItem");
}

void TestServerPush::routesEachCollection()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, list);
    QFETCH(QString, observable);
    QFETCH(QString, debounceTag);
    setCurrentUserId(kMe);

    ChangeCounter counter;
    PushDispatch::handleFrame(frame(record));

    for (const Probe &probe : probes()) {
        if (probe.size)
            QCOMPARE(probe.size(), probe.name == list ? 1 : 0);
    }
    if (!debounceTag.isEmpty()) {
        QVERIFY(!counter.changed().contains(observable));
        QVERIFY(appDebouncer().isPending(debounceTag));
        appDebouncer().flushAll();
    }
    QStringList expected{observable};
    if (!list.isEmpty())
        expected.append(list);
    expected.sort();
    QCOMPARE(counter.changed(), expected);
    QCOMPARE(counter.count(observable), 1);
}

void TestServerPush::ignoredFrames_data()
{
    QTest::addColumn<QString>("text");

    const QJsonObject employee{{"_id", "employees/e1"}};
    QTest::newRow("pong") << "pong";
    QTest::newRow("not JSON") << "kanal listesi";
    QTest::newRow("object") << QString::fromUtf8(QJsonDocument(employee).toJson());
    QTest::newRow("empty array") << "[]";
    QTest::newRow("one item") << "[\"employees\"]";
    QTest::newRow("three items") << QString::fromUtf8(
        QJsonDocument(QJsonArray{"tag", employee, "x"}).toJson(QJsonDocument::Compact));
    QTest::newRow("number payload") << frame(5);
    QTest::newRow("text payload") << frame("employees/e1");
    QTest::newRow("no _id") << frame(QJsonObject{{"name", "Ayşe"}});
    QTest::newRow("_id not a text") << frame(QJsonObject{{"_id", 5}});
    QTest::newRow("unknown collection") << frame(QJsonObject{{"_id", "users/u1"}});
    QTest::newRow("collection prefix only") << frame(QJsonObject{{"_id", "employeesx/e1"}});
    QTest::newRow("unreadable employee") << frame(QJsonObject{{"_id", "employees/e1"}, {"name", 5}});
    QTest::newRow("other local_sync type")
        << frame(QJsonObject{{"_id", "local_sync/s1"}, {"type", "notes"}, {"owner", kMe}});
    QTest::newRow("another user's shift templates")
        << frame(QJsonObject{{"_id", "local_sync/s1"}, {"type", "shift_template"}, {"owner", "login/other"}});
    QTest::newRow("shift templates without owner")
        << frame(QJsonObject{{"_id", "local_sync/s1"}, {"type", "shift_template"}});
}

void TestServerPush::ignoredFrames()
{
    QFETCH(QString, text);
    setCurrentUserId(kMe);

    ChangeCounter counter;
    PushDispatch::handleFrame(text);
    appDebouncer().flushAll();
    QCOMPARE(counter.changed(), QStringList());
}

void TestServerPush::listFrameRoutesEachRecord()
{
    bool ledgerSetFirst = false;
    QObject context;
    lastThreeDaysTalletList().listen(
        &context, [&] { ledgerSetFirst = recordId(*ledgerUpdateItem().value()) == u"ledger/l1"; });

    ChangeCounter counter;
    PushDispatch::handleFrame(frame(QJsonArray{
        QJsonObject{{"_id", "employees/e1"}},
        7,
        QJsonObject{{"_id", "accounts/k1"}, {"archived", "evet"}}, // unreadable: dropped
        QJsonObject{{"_id", "ledger/l1"}},
        QJsonObject{{"_id", "accounts/k2"}},
    }));

    QCOMPARE(employeeList().size(), 1);
    QCOMPARE(lastThreeDaysTalletList().size(), 1);
    QCOMPARE(accountsList().size(), 1);
    QCOMPARE(recordId(*accountsList().at(0)), QStringLiteral("accounts/k2"));
    QCOMPARE(recordId(*accountUpdateItem().value()), QStringLiteral("accounts/k2"));
    QVERIFY(ledgerSetFirst);
    QCOMPARE(counter.count("accountUpdateItem"), 1);
}

void TestServerPush::pushReplacesInPlace()
{
    auto employee = [](const char *key, const char *name) {
        return std::make_shared<EmployeeModel>(
            EmployeeModel::fromJson({{"_id", QStringLiteral("employees/%1").arg(key)}, {"name", name}}));
    };
    employeeList().replaceAll({employee("e1", "Ali"), employee("e2", "Veli"), employee("e3", "Can")});

    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e2"}, {"name", "Veli Yılmaz"}});
    QCOMPARE(employeeList().size(), 3);
    QCOMPARE(employeeList().at(1)->name, QStringLiteral("Veli Yılmaz"));
    QCOMPARE(employeeList().lastChange().kind, ListChange::Replaced);

    // After the list is replaced whole, the rows are those of the new content.
    employeeList().replaceAll({employee("e3", "Can"), employee("e1", "Ali")});
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e1"}, {"name", "Ali Kaya"}});
    QCOMPARE(employeeList().size(), 2);
    QCOMPARE(employeeList().at(1)->name, QStringLiteral("Ali Kaya"));
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e4"}, {"name", "Deniz"}});
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e4"}, {"name", "Deniz Ak"}});
    QCOMPARE(employeeList().size(), 3);
    QCOMPARE(employeeList().at(2)->name, QStringLiteral("Deniz Ak"));

    // An archived record stays in its list, marked.
    PushDispatch::handleRecord(QJsonObject{{"_id", "accounts/k1"}, {"name", "Kasa"}});
    PushDispatch::handleRecord(QJsonObject{{"_id", "accounts/k1"}, {"name", "Kasa"}, {"archived", true}});
    QCOMPARE(accountsList().size(), 1);
    QVERIFY(accountsList().at(0)->archived);
}

void TestServerPush::debounceSetsLastRecordOnce_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("employees") << "employees" << 100;
    QTest::newRow("projects") << "projects" << 300;
    QTest::newRow("contractors") << "contractors" << 300;
}

void TestServerPush::debounceSetsLastRecordOnce()
{
    QFETCH(QString, collection);
    QFETCH(int, delayMs);

    ChangeCounter counter;
    const QString observable = collection == u"employees"  ? "employeeUpdateItem"
                               : collection == u"projects" ? "projectUpdateItem"
                                                           : "contractorUpdateItem";
    PushDispatch::handleRecord(QJsonObject{{"_id", collection + "/a"}});
    QThread::msleep(delayMs / 2);
    // Started before the last push, so that it never reads less than the debounce's own wait.
    QElapsedTimer sinceLast;
    sinceLast.start();
    PushDispatch::handleRecord(QJsonObject{{"_id", collection + "/b"}});

    QTest::qWait(delayMs * 6 / 10);
    if (sinceLast.elapsed() < delayMs)
        QCOMPARE(counter.count(observable), 0);
    QTRY_COMPARE(counter.count(observable), 1);
    QVERIFY(sinceLast.elapsed() >= delayMs);
    QCOMPARE(lastPushedId(collection), collection + "/b");
    QTest::qWait(delayMs);
    QCOMPARE(counter.count(observable), 1);
}

void TestServerPush::loginRecords_data()
{
    QTest::addColumn<QJsonObject>("signedIn");
    QTest::addColumn<QJsonObject>("pushed");
    QTest::addColumn<bool>("employeeTold");
    QTest::addColumn<bool>("userReplaced");

    const QJsonObject other{{"user_id", "employees/zz"}, {"name", "Başka"}};
    const QJsonObject pushed{{"_id", "login/l1"}, {"user_id", "employees/e1"}, {"name", "Yeni"}};
    QTest::newRow("an employee's login") << other << pushed << true << false;
    QTest::newRow("the signed-in user's login")
        << QJsonObject{{"user_id", "employees/e1"}, {"name", "Eski"}} << pushed << true << true;
    QTest::newRow("nobody's login") << other << QJsonObject{{"_id", "login/l2"}, {"user_id", "employees/e7"}}
                                    << false << false;
    QTest::newRow("without user_id") << QJsonObject{} << QJsonObject{{"_id", "login/l3"}} << false << false;
    QTest::newRow("null user_id") << QJsonObject{{"user_id", QJsonValue::Null}}
                                  << QJsonObject{{"_id", "login/l4"}, {"user_id", QJsonValue::Null}} << false
                                  << false;
}

void TestServerPush::loginRecords()
{
    QFETCH(QJsonObject, signedIn);
    QFETCH(QJsonObject, pushed);
    QFETCH(bool, employeeTold);
    QFETCH(bool, userReplaced);

    const auto employee = std::make_shared<EmployeeModel>(EmployeeModel::fromJson({{"_id", "employees/e1"}}));
    employeeList().replaceAll({employee});
    currentUserData().replaceAll(signedIn);

    ChangeCounter counter;
    PushDispatch::handleRecord(pushed);
    QCOMPARE(counter.count("employeeUpdateItem"), employeeTold ? 1 : 0);
    if (employeeTold)
        QCOMPARE(employeeUpdateItem().value(), employee);
    QCOMPARE(currentUserData().value(), userReplaced ? pushed : signedIn);
    QCOMPARE(employeeList().size(), 1);
}

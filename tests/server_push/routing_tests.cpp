/*
 * Tests PushDispatch, which takes a pushed text frame (a two-item JSON array of a tag and a record
 * or an array of records). It routes each record, by the collection prefix of its _id, into the
 * program's global lists and change observables. ChangeCounter listens to every observable in
 * probes() and counts its changed signals, so a test can check exactly which globals a frame
 * touched. Employee, project and contractor notices go through appDebouncer under their own tags,
 * so tests flush it before expecting them. setCurrentUserId and setLastThreeDaysWindow set the
 * owner and date window the routing reads.
 */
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
#include "store/collections.h"
#include "utils/global_state.h"

#include "heard_changes.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString kMe = QStringLiteral("login/me");
// Inside the recent-entries window the tests set.
constexpr qint64 kRecentDay = 1717200000000; // 2024-06-01 00:00 UTC
// The window runs from two days before kRecentDay to one day after it. The tests show its start as
// included and its end as excluded.
const TimeWindow kWindow{kRecentDay - 2 * 86400000LL, kRecentDay + 86400000LL};

// Every global a push may change: its list size (when it is a list) and its change signal.
struct Probe
{
    QString name;
    ObservableBase *observable;
    // Empty for probes that are not lists; routesEachCollection checks sizes only where one is
    // set.
    std::function<qsizetype()> size;
};

QList<Probe> probes()
{
    // Each size function holds a reference to its global list, which outlives every test.
    auto sizeOf = [](auto &list) { return [&list] { return list.size(); }; };
    return {
        {"employeeList", &employeeList(), sizeOf(employeeList())},
        {"projectList", &projectList(), sizeOf(projectList())},
        {"contractorList", &contractorList(), sizeOf(contractorList())},
        {"accountsList", &accountsList(), sizeOf(accountsList())},
        {"agendaList", &agendaList(), sizeOf(agendaList())},
        {"projectContractorsList", &projectContractorsList(), sizeOf(projectContractorsList())},
        {"lastThreeDaysTalletList", &lastThreeDaysTalletList(), sizeOf(lastThreeDaysTalletList())},
        {"employeeChanges", &employeeChanges(), {}},
        {"projectChanges", &projectChanges(), {}},
        {"contractorChanges", &contractorChanges(), {}},
        {"accountChanges", &accountChanges(), {}},
        {"agendaChanges", &agendaChanges(), {}},
        {"agendaItemChanges", &agendaItemChanges(), {}},
        {"ledgerChanges", &ledgerChanges(), {}},
        {"projectContractorChanges", &projectContractorChanges(), {}},
        {"proposalChanges", &proposalChanges(), {}},
        {"taskChanges", &taskChanges(), {}},
        {"shiftTemplateItem", &shiftTemplateItem(), {}},
        {"fileSystemChanges", &fileSystemChanges(), {}},
        {"currentUserData", &currentUserData(), {}},
        {"settingData", &settingData(), sizeOf(settingData())},
        {"companyData", &companyData(), {}},
    };
}

// Counts the change notifications of every probe while it lives.
class ChangeCounter
{
public:
    // The connections use m_context as receiver, so they are cut when the counter is destroyed and
    // later signals are not counted.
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
        // Only probes that fired at least once have a key, so the keys are exactly the changed
        // names. They are sorted so they compare against a sorted expected list.
        QStringList names = m_counts.keys();
        names.sort();
        return names;
    }

private:
    QObject m_context;
    QHash<QString, int> m_counts;
};

// Wraps a payload as the compact two-item array text that handleFrame reads.
QString frame(const QJsonValue &payload)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{"tag", payload}).toJson(QJsonDocument::Compact));
}

QJsonObject ledgerRecord(const QString &key, qint64 date, bool archived = false)
{
    return {{"_id", "ledger/" + key}, {"value", 10}, {"date", double(date)}, {"archived", archived}};
}

QStringList ids(const RecordList<LedgerModel> &list)
{
    QStringList result;
    for (const auto &record : list.value())
        result.append(recordId(*record));
    return result;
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
    // A row without a list name changes only its observable. A row with a debounce tag holds back
    // its observable's notice until the debouncer fires.
    row("filesystem", {{"_id", "filesystem/f1"}, {"name", "plan.pdf"}}, {}, "fileSystemChanges");
    row("employees", {{"_id", "employees/e1"}, {"name", "Ayşe"}}, "employeeList", "employeeChanges",
        PushDispatch::kEmployeeDebounceTag);
    row("ledger", ledgerRecord("l1", kRecentDay), "lastThreeDaysTalletList", "ledgerChanges");
    // The owner equals kMe, which the test sets as the current user, so the template is accepted.
    row("local_sync", {{"_id", "local_sync/s1"}, {"type", "shift_template"}, {"owner", kMe}}, {},
        "shiftTemplateItem");
    row("projects", {{"_id", "projects/p1"}, {"name", "Köprü"}}, "projectList", "projectChanges",
        PushDispatch::kProjectDebounceTag);
    row("task", {{"_id", "task/t1"}}, {}, "taskChanges");
    row("contractors", {{"_id", "contractors/c1"}}, "contractorList", "contractorChanges",
        PushDispatch::kContractorDebounceTag);
    row("proposals", {{"_id", "proposals/o1"}}, {}, "proposalChanges");
    row("project_contractors", {{"_id", "project_contractors/pc1"}}, "projectContractorsList",
        "projectContractorChanges");
    row("agenda", {{"_id", "agenda/a1"}}, "agendaList", "agendaChanges");
    row("agenda_items", {{"_id", "agenda_items/i1"}}, {}, "agendaItemChanges");
    row("accounts", {{"_id", "accounts/k1"}, {"name", "Kasa"}}, "accountsList", "accountChanges");
    // settings/company fills settingData and changes companyData.
    row("settings", {{"_id", "settings/company"}, {"companyName", "Yapı"}}, "settingData", "companyData");
}

void TestServerPush::routesEachCollection()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, list);
    QFETCH(QString, observable);
    QFETCH(QString, debounceTag);
    setCurrentUserId(kMe);
    setLastThreeDaysWindow(kWindow);

    ChangeCounter counter;
    PushDispatch::handleFrame(frame(record));

    for (const Probe &probe : probes()) {
        // Every list probe must be empty except the row's own list, which holds the one record.
        if (probe.size)
            QCOMPARE(probe.size(), probe.name == list ? 1 : 0);
    }
    if (!debounceTag.isEmpty()) {
        // The debounced observable has not fired yet and only its tag is pending. flushAll
        // delivers it now, so it is counted below.
        QVERIFY(!counter.changed().contains(observable));
        QVERIFY(appDebouncer().isPending(debounceTag));
        appDebouncer().flushAll();
    }
    // The expected changes are the observable plus the list, if any, sorted like
    // counter.changed().
    QStringList expected{observable};
    if (!list.isEmpty())
        expected.append(list);
    expected.sort();
    QCOMPARE(counter.changed(), expected);
    QCOMPARE(counter.count(observable), 1);
}

// Whatever the service stores and pushes of any of its collections reaches the program.
void TestServerPush::everyPushedCollectionHasARoute()
{
    // A failure names the collection that has no route.
    for (const QString &collection : Collections::all())
        QVERIFY2(PushDispatch::hasRoute(collection), qPrintable(collection));
}

void TestServerPush::ignoredFrames_data()
{
    QTest::addColumn<QString>("text");

    const QJsonObject employee{{"_id", "employees/e1"}};
    // No row may change anything. They cover non-array text, arrays without exactly two items,
    // payloads that are neither a record nor a list, records without a text _id, unknown or
    // look-alike prefixes, records that fail to parse, and shift templates of another type or
    // owner.
    QTest::newRow("pong") << "pong";
    QTest::newRow("not JSON") << "kanal listesi";
    QTest::newRow("object") << QString::fromUtf8(QJsonDocument(employee).toJson());
    QTest::newRow("empty array") << "[]";
    QTest::newRow("one item") << "[\"employees\"]";
    QTest::newRow("three items") << QString::fromUtf8(
        QJsonDocument(QJsonArray{"tag", employee, "x"}).toJson(QJsonDocument::Compact));
    QTest::newRow("number payload") << frame(5);
    QTest::newRow("text payload") << frame("employees/e1");
    QTest::newRow("empty list payload") << frame(QJsonArray());
    QTest::newRow("no _id") << frame(QJsonObject{{"name", "Ayşe"}});
    QTest::newRow("_id not a text") << frame(QJsonObject{{"_id", 5}});
    QTest::newRow("unknown collection") << frame(QJsonObject{{"_id", "users/u1"}});
    // The prefix before the slash must match a collection name exactly; "employeesx" matches none.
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
    // Flushing makes sure that a debounced notice, had one been queued, would also be counted.
    appDebouncer().flushAll();
    QCOMPARE(counter.changed(), QStringList());
}

void TestServerPush::listFrameRoutesEachRecord()
{
    setLastThreeDaysWindow(kWindow);
    HeardChanges<LedgerModel> ledger(ledgerChanges());
    HeardChanges<AccountModel> accounts(accountChanges());
    // A listener reads the lists with every record of the frame already in them.
    qsizetype accountsListed = -1;
    QObject context;
    // Records the accounts list size at the moment the single accountChanges notice arrives.
    accountChanges().listen(&context, [&] { accountsListed = accountsList().size(); });

    ChangeCounter counter;
    // Each record of the mixed frame goes to its own route, and each list and observable changes
    // once for the whole frame.
    PushDispatch::handleFrame(frame(QJsonArray{
        QJsonObject{{"_id", "employees/e1"}},
        7,
        QJsonObject{{"_id", "accounts/k1"}, {"archived", "evet"}}, // unreadable: dropped
        ledgerRecord("l1", kRecentDay),
        QJsonObject{{"_id", "accounts/k2"}},
        ledgerRecord("l2", kRecentDay - 86400000LL * 40), // not recent: told, not listed
        QJsonObject{{"_id", "accounts/k3"}},
    }));

    QCOMPARE(employeeList().size(), 1);
    QCOMPARE(ids(lastThreeDaysTalletList()), QStringList{"ledger/l1"});
    QCOMPARE(ledger.ids(), (QStringList{"ledger/l1", "ledger/l2"}));
    // k1 is not heard because it failed to parse. k2 and k3 follow in frame order.
    QCOMPARE(accounts.ids(), (QStringList{"accounts/k2", "accounts/k3"}));
    // A size of 2 shows both accounts were already listed when the notice came.
    QCOMPARE(accountsListed, 2);
    QCOMPARE(counter.count("accountChanges"), 1);
    QCOMPARE(counter.count("accountsList"), 1);
    QCOMPARE(counter.count("ledgerChanges"), 1);
    QVERIFY(!counter.changed().contains("employeeChanges")); // after its quiet time
    appDebouncer().flushAll();
    QCOMPARE(counter.count("employeeChanges"), 1);
}

void TestServerPush::pushReplacesInPlace()
{
    auto employee = [](const char *key, const char *name) {
        return std::make_shared<EmployeeModel>(
            EmployeeModel::fromJson({{"_id", QStringLiteral("employees/%1").arg(key)}, {"name", name}}));
    };
    employeeList().replaceAll({employee("e1", "Ali"), employee("e2", "Veli"), employee("e3", "Can")});

    // An id already in the list replaces its row in place: it stays at position 1, and the change
    // is reported as Replaced.
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e2"}, {"name", "Veli Yılmaz"}});
    QCOMPARE(employeeList().size(), 3);
    QCOMPARE(employeeList().at(1)->name, QStringLiteral("Veli Yılmaz"));
    QCOMPARE(employeeList().lastChange().kind, ListChange::Replaced);

    // After the list is replaced whole, the rows are those of the new content.
    employeeList().replaceAll({employee("e3", "Can"), employee("e1", "Ali")});
    // After replaceAll, e1 sits at position 1 of the new content, so the replacement lands there.
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e1"}, {"name", "Ali Kaya"}});
    QCOMPARE(employeeList().size(), 2);
    QCOMPARE(employeeList().at(1)->name, QStringLiteral("Ali Kaya"));
    // A new id is appended at the end. Pushing it again replaces that row rather than adding a
    // second one.
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e4"}, {"name", "Deniz"}});
    PushDispatch::handleRecord(QJsonObject{{"_id", "employees/e4"}, {"name", "Deniz Ak"}});
    QCOMPARE(employeeList().size(), 3);
    QCOMPARE(employeeList().at(2)->name, QStringLiteral("Deniz Ak"));

    // A frame of many records changes the list once; a record pushed twice keeps one row, the last.
    ChangeCounter counter;
    PushDispatch::handleFrame(frame(QJsonArray{QJsonObject{{"_id", "employees/e3"}, {"name", "Can Er"}},
                                               QJsonObject{{"_id", "employees/e5"}, {"name", "Ece"}},
                                               QJsonObject{{"_id", "employees/e5"}, {"name", "Ece Su"}}}));
    // e3 is replaced at position 0, and e5 is appended once and then replaced by its second copy.
    // That gives 3 + 1 = 4 rows and a single list change.
    QCOMPARE(counter.count("employeeList"), 1);
    QCOMPARE(employeeList().size(), 4);
    QCOMPARE(employeeList().at(0)->name, QStringLiteral("Can Er"));
    QCOMPARE(employeeList().at(3)->name, QStringLiteral("Ece Su"));

    // An archived record stays in its list, marked.
    PushDispatch::handleRecord(QJsonObject{{"_id", "accounts/k1"}, {"name", "Kasa"}});
    // The second push of k1, now archived, replaces its row, so the size stays at 1.
    PushDispatch::handleRecord(QJsonObject{{"_id", "accounts/k1"}, {"name", "Kasa"}, {"archived", true}});
    QCOMPARE(accountsList().size(), 1);
    QVERIFY(accountsList().at(0)->archived);
}

void TestServerPush::recentListKeepsItsWindow_data()
{
    QTest::addColumn<QList<QJsonObject>>("frames");
    QTest::addColumn<QStringList>("listed");

    // One day in milliseconds.
    const qint64 day = 86400000;
    // Each run starts with "ledger/r" at kRecentDay in the list; listed is the content expected
    // after the push.
    QTest::newRow("today joins") << QList<QJsonObject>{ledgerRecord("a", kRecentDay + 3600000)}
                                 << QStringList{"ledger/r", "ledger/a"};
    QTest::newRow("the window's first moment joins")
        << QList<QJsonObject>{ledgerRecord("a", kWindow.start)} << QStringList{"ledger/r", "ledger/a"};
    QTest::newRow("the window's end stays out")
        << QList<QJsonObject>{ledgerRecord("a", kWindow.end)} << QStringList{"ledger/r"};
    QTest::newRow("last month stays out")
        << QList<QJsonObject>{ledgerRecord("a", kRecentDay - 30 * day)} << QStringList{"ledger/r"};
    // Pushing r as archived, or dated ten days back outside the window, removes it from the list.
    QTest::newRow("an archived one leaves")
        << QList<QJsonObject>{ledgerRecord("r", kRecentDay, true)} << QStringList{};
    QTest::newRow("one moved out of the window leaves")
        << QList<QJsonObject>{ledgerRecord("r", kRecentDay - 10 * day)} << QStringList{};
    QTest::newRow("an archived one never joins")
        << QList<QJsonObject>{ledgerRecord("a", kRecentDay, true)} << QStringList{"ledger/r"};
}

void TestServerPush::recentListKeepsItsWindow()
{
    QFETCH(QList<QJsonObject>, frames);
    QFETCH(QStringList, listed);
    setLastThreeDaysWindow(kWindow);

    // Alone and inside a frame of many records, the same result.
    for (const bool alone : {true, false}) {
        lastThreeDaysTalletList().replaceAll(
            {std::make_shared<LedgerModel>(LedgerModel::fromJson(ledgerRecord("r", kRecentDay)))});
        QJsonArray payload;
        for (const QJsonObject &record : frames)
            payload.append(record);
        if (!alone)
            payload.append(ledgerRecord("old", kRecentDay - 400 * 86400000LL));
        // The alone run sends the first record itself as the payload, not an array.
        PushDispatch::handleFrame(frame(alone ? QJsonValue(frames.first()) : QJsonValue(payload)));
        QCOMPARE(ids(lastThreeDaysTalletList()), listed);
    }
}

void TestServerPush::debounceTellsEveryRecordOnce_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("employees") << "employees" << 100;
    QTest::newRow("projects") << "projects" << 300;
    QTest::newRow("contractors") << "contractors" << 300;
}

void TestServerPush::debounceTellsEveryRecordOnce()
{
    QFETCH(QString, collection);
    QFETCH(int, delayMs);

    QStringList heard;
    // notices counts the deliveries; heard gathers record ids across all of them.
    int notices = 0;
    QObject context;
    const auto hear = [&](const auto &records) {
        ++notices;
        for (const auto &record : records)
            heard.append(recordId(*record));
    };
    // Listens to the observable of the row's collection; each collection has its own quiet time.
    if (collection == u"employees")
        employeeChanges().listen(&context, hear);
    else if (collection == u"projects")
        projectChanges().listen(&context, hear);
    else
        contractorChanges().listen(&context, hear);

    PushDispatch::handleRecord(QJsonObject{{"_id", collection + "/a"}});
    // The second push comes half the quiet time after the first, before the first could be
    // noticed, so both belong to one burst.
    QThread::msleep(delayMs / 2);
    // Started before the last push, so that it never reads less than the debounce's own wait.
    QElapsedTimer sinceLast;
    sinceLast.start();
    PushDispatch::handleFrame(
        frame(QJsonArray{QJsonObject{{"_id", collection + "/b"}}, QJsonObject{{"_id", collection + "/c"}}}));

    // Waits 60% of the quiet time, for example 180 ms of 300. If less than the quiet time has
    // passed since the last push, no notice may have come yet. A slow machine that overslept skips
    // this check.
    QTest::qWait(delayMs * 6 / 10);
    if (sinceLast.elapsed() < delayMs)
        QCOMPARE(notices, 0);
    QTRY_COMPARE(notices, 1);
    // The notice came no earlier than the quiet time after the last push.
    QVERIFY(sinceLast.elapsed() >= delayMs);
    // Every record of the burst, in the order pushed: none is lost to the one after it.
    QCOMPARE(heard, (QStringList{collection + "/a", collection + "/b", collection + "/c"}));
    // A further full quiet time brings no second notice.
    QTest::qWait(delayMs);
    QCOMPARE(notices, 1);

    // A burst whose notice was cancelled (a sign-out) does not come back with the next push.
    PushDispatch::handleRecord(QJsonObject{{"_id", collection + "/d"}});
    // cancelAll drops the pending notice for d. e then starts a fresh burst, so heard gains only
    // e.
    appDebouncer().cancelAll();
    PushDispatch::handleRecord(QJsonObject{{"_id", collection + "/e"}});
    appDebouncer().flushAll();
    QCOMPARE(heard.mid(3), QStringList{collection + "/e"});
}

// Projects pushed 200 ms apart, closer than their quiet time, for up to 5 s: their notice still
// comes about a second after the first push, while the pushes keep coming, with every record so far.
void TestServerPush::burstOfPushesNoticedWithinASecond()
{
    // Milliseconds from the first push to the first notice; -1 until the notice comes.
    qint64 noticedAfter = -1;
    qsizetype heard = 0;
    QElapsedTimer sinceFirst;
    QObject context;
    projectChanges().listen(&context, [&](const QList<std::shared_ptr<ProjectModel>> &records) {
        if (noticedAfter < 0)
            noticedAfter = sinceFirst.elapsed();
        heard += records.size();
    });
    sinceFirst.start();
    int pushed = 0;
    QList<qint64> pushedAt; // each push's time, taken before it
    qint64 firstPushDone = 0;
    // Pushes every 200 ms until the notice arrives or 5 s pass.
    while (noticedAfter < 0 && sinceFirst.elapsed() < 5000) {
        pushedAt << sinceFirst.elapsed();
        PushDispatch::handleRecord(QJsonObject{{"_id", QStringLiteral("projects/p%1").arg(pushed++)}});
        // firstPushDone is taken after the first handleRecord returns; the late-push count below
        // is measured from it.
        if (pushed == 1)
            firstPushDone = sinceFirst.elapsed();
        QTest::qWait(200);
    }
    QVERIFY2(noticedAfter >= 0, "no notice while the pushes kept coming");
    // Not before the burst's second, nor the quiet time after a push, unless a loaded machine let a
    // pause of the quiet time's length fall between two pushes.
    qint64 earliest = PushDispatch::kNoticeMaxWait.count();
    for (qsizetype i = 0; i < pushedAt.size(); ++i) {
        if (i + 1 == pushedAt.size() ||
            pushedAt.at(i + 1) - pushedAt.at(i) >= PushDispatch::kProjectDebounce.count()) {
            earliest = std::min(earliest, pushedAt.at(i) + PushDispatch::kProjectDebounce.count());
            break;
        }
    }
    // 100 ms of slack for timer imprecision.
    QVERIFY2(noticedAfter >= earliest - 100,
             qPrintable(QStringLiteral("%1 of %2").arg(noticedAfter).arg(earliest)));
    // The second over, the notice comes while the pushes go on: no push after the first one made
    // once it was over, however late each push came.
    const auto late = std::count_if(pushedAt.begin(), pushedAt.end(), [&](qint64 at) {
        return at >= firstPushDone + PushDispatch::kNoticeMaxWait.count();
    });
    QVERIFY2(
        late <= 1,
        qPrintable(
            QStringLiteral("noticed after %1 ms, %2 pushes after the second").arg(noticedAfter).arg(late)));
    // Every pushed record is heard exactly once across the notices.
    QCOMPARE(heard, qsizetype(pushed));
    // The next push starts a burst of its own.
    PushDispatch::handleRecord(QJsonObject{{"_id", QStringLiteral("projects/next")}});
    // The new push gets a notice of its own.
    QTRY_COMPARE(heard, qsizetype(pushed + 1));
}

void TestServerPush::loginRecords_data()
{
    QTest::addColumn<QJsonObject>("signedIn");
    QTest::addColumn<QJsonObject>("pushed");
    QTest::addColumn<bool>("employeeTold");
    QTest::addColumn<bool>("userReplaced");

    // signedIn is the current user's record before the push. employeeTold says whether
    // employeeChanges hears of the listed employee. userReplaced says whether currentUserData
    // becomes the pushed record.
    const QJsonObject other{{"user_id", "employees/zz"}, {"name", "Başka"}};
    const QJsonObject pushed{{"_id", "login/l1"}, {"user_id", "employees/e1"}, {"name", "Yeni"}};
    // A login whose user_id names a listed employee is told as that employee. If the user_id also
    // matches the signed-in record's user_id, currentUserData is replaced too.
    QTest::newRow("an employee's login") << other << pushed << true << false;
    QTest::newRow("the signed-in user's login")
        << QJsonObject{{"user_id", "employees/e1"}, {"name", "Eski"}} << pushed << true << true;
    // A user_id naming an employee who is not listed tells nothing.
    QTest::newRow("nobody's login") << other << QJsonObject{{"_id", "login/l2"}, {"user_id", "employees/e7"}}
                                    << false << false;
    QTest::newRow("without user_id") << QJsonObject{} << QJsonObject{{"_id", "login/l3"}} << false << false;
    QTest::newRow("null user_id") << QJsonObject{{"user_id", QJsonValue::Null}}
                                  << QJsonObject{{"_id", "login/l4"}, {"user_id", QJsonValue::Null}} << false
                                  << false;
    // A manager's own login names no employee: its next save needs the "_rev" stored.
    QTest::newRow("the signed-in manager's login")
        << QJsonObject{{"_id", kMe}, {"name", "Eski"}, {"_rev", "r1"}}
        << QJsonObject{{"_id", kMe}, {"name", "Yeni"}, {"_rev", "r2"}} << false << true;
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
    setCurrentUserId(kMe);

    // A screen that shows the employee's access hears of the login at once, as the listed employee.
    HeardChanges<EmployeeModel> heard(employeeChanges());
    PushDispatch::handleRecord(pushed);
    QCOMPARE(heard.notices(), employeeTold ? 1 : 0);
    if (employeeTold)
        QCOMPARE(heard.records(), QList<std::shared_ptr<EmployeeModel>>{employee});
    QCOMPARE(currentUserData().value(), userReplaced ? pushed : signedIn);
    // A login never adds a row to employeeList.
    QCOMPARE(employeeList().size(), 1);
}

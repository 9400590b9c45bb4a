/*
 * Tests the shared state helpers: the global session and record state before sign-in, the
 * Observable, ObservableList and ObservableMap change notices, RecordChanges announcements, the
 * tag-keyed Debouncer and the settable Clock. Each test builds its own observables or debouncer,
 * so only the globals and Clock carry state from one test to the next. QtTest runs private slots
 * in declaration order, so globalsBeforeSignIn must stay first to see untouched globals. Every
 * test that sets or advances Clock resets it before it ends. Data-driven tests take their rows
 * from the matching _data slot through QFETCH.
 */
#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/debouncer.h"
#include "utils/global_state.h"
#include "utils/observable.h"
#include "utils/observable_list.h"
#include "utils/observable_map.h"
#include "zone_guard.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {
// Plain holder used through shared_ptr; it has no operator==, so RecordPtr comparisons below
// compare pointers, never the held value.
struct Record
{
    int value = 0;
};
using RecordPtr = std::shared_ptr<Record>;

// True only when the observable holds a non-null pointer whose pointee equals a default-built
// Model; the null check comes first so the dereference is never reached on an empty pointer.
template<typename Model> bool holdsNewRecord(const RecordObservable<Model> &item)
{
    return item.value() && *item.value() == Model();
}
} // namespace

// Slots ending in _data only supply rows for the slot of the same name without the suffix.
class TestUtilsState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first: no other test has touched the globals yet.
    void globalsBeforeSignIn();
    void changeListenerHearsEveryRecord();

    void observableNotifiesOnlyOnChange();
    void recordInstancesCompareByIdentity();
    void listChangesNotifyOnce();
    void listRejectsReplaceOutsideRange();
    void listInsertsAndReplacesRuns_data();
    void listInsertsAndReplacesRuns();
    void mapNotifiesOnChangedEntries();
    void listenerEndsWithContext();
    void listenerReceivesNewRecord();

    void debouncerRunsLastCallOfTag();
    void debouncerFlushAndCancel_data();
    void debouncerFlushAndCancel();
    void debouncedActionDroppedWithContext();
    void debouncedActionMayDebounceAgain();
    void debounceMaxWaitEndsABurst();

    void clockReadsBackSetInstant();
    void clockAdvances_data();
    void clockAdvances();
    void runningClockAdvancesAndResets();
};

void TestUtilsState::globalsBeforeSignIn()
{
    QVERIFY(sessionToken().isEmpty());
    QVERIFY(currentUserId().isEmpty());
    QVERIFY(currentDomain().isEmpty());
    QVERIFY(userRoles().isEmpty());
    QVERIFY(currentUserData().value().isEmpty());
    QVERIFY(companyData().value().isEmpty());

    QVERIFY(employeeList().isEmpty());
    QVERIFY(projectList().isEmpty());
    QVERIFY(contractorList().isEmpty());
    QVERIFY(accountsList().isEmpty());
    QVERIFY(agendaList().isEmpty());
    QVERIFY(projectContractorsList().isEmpty());
    QVERIFY(lastThreeDaysTalletList().isEmpty());
    QVERIFY(settingData().isEmpty());

    // An unset window reports zero for both ends rather than a current-day range.
    QCOMPARE(lastThreeDaysWindow().start, 0);
    QCOMPARE(lastThreeDaysWindow().end, 0);
    // The change signals keep nothing between notices.
    QVERIFY(employeeChanges().value().isEmpty());
    QVERIFY(ledgerChanges().value().isEmpty());
    // The shift template starts as a default-constructed record, not a null pointer.
    QVERIFY(holdsNewRecord(shiftTemplateItem()));

    // The device type defaults to mobile, and no new version is flagged until one is reported.
    QCOMPARE(deviceType().value(), DeviceType::mobile);
    QCOMPARE(hasNewVersion().value(), false);
    // appVersion must equal the version macro the build defines.
    QCOMPARE(appVersion(), QStringLiteral(CORVANA_PROJECT_VERSION));
}

void TestUtilsState::changeListenerHearsEveryRecord()
{
    RecordChanges<EmployeeModel> changes;
    QObject screen;
    QList<QStringList> notices;
    const auto named = [](const char *id) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QString::fromLatin1(id);
        return employee;
    };
    // The listener receives the whole announced batch and, on the first batch, announces again
    // from inside itself to test nested delivery.
    changes.listen(&screen, [&](const QList<std::shared_ptr<EmployeeModel>> &records) {
        QStringList ids;
        for (const auto &record : records)
            ids.append(recordId(*record));
        notices.append(ids);
        // A listener that tells of more news: the inner notice ends before this one goes on.
        if (ids == QStringList{"employees/a", "employees/b"})
            changes.announce({named("employees/c")});
        // After a nested announce returns, value() must again hold the outer batch: two records
        // here, not the inner one.
        QCOMPARE(changes.value().size(), records.size());
    });

    // An empty announce reaches no listener.
    changes.announce({});
    QVERIFY(notices.isEmpty());
    changes.announce({named("employees/a"), named("employees/b")});
    // The outer notice is recorded before the inner one, because the outer listener appends its
    // ids before announcing again.
    QCOMPARE(notices, (QList<QStringList>{{"employees/a", "employees/b"}, {"employees/c"}}));
    // Once delivery ends the signal keeps nothing, so value() is empty again.
    QVERIFY(changes.value().isEmpty());

    const QList<std::shared_ptr<EmployeeModel>> twice{named("employees/a"), named("employees/b"),
                                                      named("employees/a")};
    // With two records carrying the same id, the later entry (index 2) wins, not the first.
    QCOMPARE(latestWithId(twice, QStringLiteral("employees/a")), twice.at(2));
    QCOMPARE(latestWithId(twice, QStringLiteral("employees/x")), nullptr);
    // An empty id matches none of these records, all of which have non-empty ids.
    QCOMPARE(latestWithId(twice, QString()), nullptr);
}

// set compares with the held value and emits changed only when it differs: the default text equals
// QString(), so the first set is silent, and a repeated "a" signals once.
void TestUtilsState::observableNotifiesOnlyOnChange()
{
    Observable<QString> text;
    QSignalSpy spy(&text, &ObservableBase::changed);
    text.set(QString());
    QCOMPARE(spy.count(), 0);
    text.set(QStringLiteral("a"));
    text.set(QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
    text.set(QStringLiteral("b"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(text.value(), QStringLiteral("b"));
}

// For shared pointers, change means a different instance: setting the same pointer is silent,
// while a copy with equal content still signals.
void TestUtilsState::recordInstancesCompareByIdentity()
{
    auto first = std::make_shared<Record>();
    Observable<RecordPtr> item(first);
    QSignalSpy spy(&item, &ObservableBase::changed);
    item.set(first);
    QCOMPARE(spy.count(), 0);
    item.set(std::make_shared<Record>(*first)); // equal content, new instance
    QCOMPARE(spy.count(), 1);
}

// Each mutation emits exactly one changed and records its kind and row in lastChange. Trace:
// [1,2,3] replace row 0 gives [4,2,3]; removeAt(3) is out of range on three items and fails
// silently; removeAt(1) gives [4,3].
void TestUtilsState::listChangesNotifyOnce()
{
    ObservableList<RecordPtr> list;
    QSignalSpy spy(&list, &ObservableBase::changed);

    list.replaceAll({std::make_shared<Record>(Record{1}), std::make_shared<Record>(Record{2})});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(list.lastChange().kind, ListChange::Reset);

    list.append(std::make_shared<Record>(Record{3}));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(list.lastChange().kind, ListChange::Appended);
    QCOMPARE(list.lastChange().row, 2);

    list.replaceAt(0, std::make_shared<Record>(Record{4}));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(list.lastChange().kind, ListChange::Replaced);
    QCOMPARE(list.lastChange().row, 0);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->value, 4);

    QVERIFY(!list.removeAt(3));
    QCOMPARE(spy.count(), 3);
    QVERIFY(list.removeAt(1));
    QCOMPARE(spy.count(), 4);
    QCOMPARE(list.lastChange().kind, ListChange::Removed);
    QCOMPARE(list.lastChange().row, 1);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)->value, 3);

    // Clearing a non-empty list still counts as a change and signals once.
    list.replaceAll({});
    QCOMPARE(spy.count(), 5);
    QVERIFY(list.isEmpty());
}

// replaceAt accepts only rows 0 to size-1; with one item both 1 and -1 are rejected, with no
// signal and no change.
void TestUtilsState::listRejectsReplaceOutsideRange()
{
    ObservableList<int> list;
    list.replaceAll({1});
    QSignalSpy spy(&list, &ObservableBase::changed);
    QVERIFY(!list.replaceAt(1, 2));
    QVERIFY(!list.replaceAt(-1, 2));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.value(), QList<int>{1});
}

// kind and row are -1 in failing rows and are read only when done is true. insertAt takes rows 0
// to size inclusive (3 works on three items, 4 does not); replaceRange must fit wholly inside the
// list and must replace at least one item.
void TestUtilsState::listInsertsAndReplacesRuns_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");

    const QList<int> start{1, 2, 3};
    QTest::newRow("insert first") << "insert 0" << true << QList<int>{9, 1, 2, 3} << int(ListChange::Inserted)
                                  << 0 << 1;
    QTest::newRow("insert at the end")
        << "insert 3" << true << QList<int>{1, 2, 3, 9} << int(ListChange::Inserted) << 3 << 1;
    QTest::newRow("insert past the end") << "insert 4" << false << start << -1 << -1 << 1;
    QTest::newRow("insert before the start") << "insert -1" << false << start << -1 << -1 << 1;
    QTest::newRow("replace a run") << "replace 1 2" << true << QList<int>{1, 9, 9}
                                   << int(ListChange::Replaced) << 1 << 2;
    QTest::newRow("replace past the end") << "replace 2 2" << false << start << -1 << -1 << 1;
    QTest::newRow("replace nothing") << "replace 0 0" << false << start << -1 << -1 << 1;
}

// "insert N" calls insertAt(N, 9); any other text is read as "replace R C" and calls
// replaceRange(R, C copies of 9). For example, "replace 1 2" turns [1,2,3] into [1,9,9].
void TestUtilsState::listInsertsAndReplacesRuns()
{
    QFETCH(QString, change);
    QFETCH(bool, done);
    QFETCH(QList<int>, after);
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(int, count);

    ObservableList<int> list;
    list.replaceAll({1, 2, 3});
    QSignalSpy spy(&list, &ObservableBase::changed);
    const QStringList words = change.split(u' ');
    const bool result = words.first() == u"insert"
                            ? list.insertAt(words.at(1).toInt(), 9)
                            : list.replaceRange(words.at(1).toInt(), QList<int>(words.at(2).toInt(), 9));
    QCOMPARE(result, done);
    QCOMPARE(list.value(), after);
    // A rejected change must emit nothing, and an accepted one exactly one notice.
    QCOMPARE(spy.count(), done ? 1 : 0);
    if (done) {
        QCOMPARE(int(list.lastChange().kind), kind);
        QCOMPARE(list.lastChange().row, row);
        QCOMPARE(list.lastChange().count, count);
    }
}

// insert signals only when the key is new or its value differs. Count: replaceAll 1, same name 1,
// new name 2, new key image 3.
void TestUtilsState::mapNotifiesOnChangedEntries()
{
    ObservableMap map;
    QSignalSpy spy(&map, &ObservableBase::changed);
    map.replaceAll({{"name", "Ali"}});
    QCOMPARE(spy.count(), 1);
    map.insert(QStringLiteral("name"), QStringLiteral("Ali"));
    QCOMPARE(spy.count(), 1);
    map.insert(QStringLiteral("name"), QStringLiteral("Veli"));
    map.insert(QStringLiteral("image"), QJsonValue::Null);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(map.value(QStringLiteral("name")).toString(), QStringLiteral("Veli"));
}

// The listener is tied to the context object; once screen is destroyed the callback is no longer
// called.
void TestUtilsState::listenerEndsWithContext()
{
    Observable<int> number;
    int calls = 0;
    auto screen = std::make_unique<QObject>();
    number.listen(screen.get(), [&calls] { ++calls; });
    number.set(1);
    QCOMPARE(calls, 1);
    screen.reset();
    number.set(2);
    QCOMPARE(calls, 1);
}

// Listeners that take a parameter receive the new value: the pointer itself for a record, the
// whole QJsonObject for a map.
void TestUtilsState::listenerReceivesNewRecord()
{
    Observable<RecordPtr> item(std::make_shared<Record>());
    QObject screen;
    RecordPtr received;
    item.listen(&screen, [&received](const RecordPtr &record) { received = record; });
    const auto pushed = std::make_shared<Record>(Record{7});
    item.set(pushed);
    QCOMPARE(received, pushed);

    ObservableMap map;
    QJsonObject seen;
    map.listen(&screen, [&seen](const QJsonObject &value) { seen = value; });
    map.replaceAll({{"user_id", "employees/1"}});
    QCOMPARE(seen.value("user_id").toString(), QStringLiteral("employees/1"));
}

// Calls under one tag replace its pending action, so only the last one runs; distinct tags are
// timed on their own.
void TestUtilsState::debouncerRunsLastCallOfTag()
{
    Debouncer debouncer;
    QStringList ran;
    for (const char *value : {"a1", "a2", "a3"})
        debouncer.debounce(QStringLiteral("a"), 20ms, [&ran, value] { ran << QString::fromLatin1(value); });
    debouncer.debounce(QStringLiteral("b"), 20ms, [&ran] { ran << QStringLiteral("b1"); });
    QVERIFY(debouncer.isPending(QStringLiteral("a")));
    QVERIFY(ran.isEmpty());

    // QTRY_COMPARE polls until both tags have fired; the extra 60 ms wait then catches any stray
    // earlier call of tag a running late.
    QTRY_COMPARE(ran.size(), 2);
    QTest::qWait(60);
    // Sorted because the order in which the two tags fire is not asserted.
    ran.sort();
    QCOMPARE(ran, QStringList({"a3", "b1"}));
    QVERIFY(!debouncer.isPending(QStringLiteral("a")));
}

void TestUtilsState::debouncerFlushAndCancel_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("ranAtOnce");
    QTest::addColumn<QStringList>("stillPending");

    // "late" is due after "early" though it was scheduled first.
    QTest::newRow("flush one tag") << "flush" << QStringList{"late"} << QStringList{"early"};
    // flushAll runs pending actions in due order, so the 5 s early one comes before the 10 s late
    // one.
    QTest::newRow("flush all, due first first")
        << "flushAll" << QStringList{"early", "late"} << QStringList{};
    QTest::newRow("cancel one tag") << "cancel" << QStringList{} << QStringList{"early"};
    QTest::newRow("cancel all") << "cancelAll" << QStringList{} << QStringList{};
}

// The 5 s and 10 s delays make sure nothing fires on its own during the test, so ran shows only
// what the operation ran.
void TestUtilsState::debouncerFlushAndCancel()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, ranAtOnce);
    QFETCH(QStringList, stillPending);

    Debouncer debouncer;
    QStringList ran;
    debouncer.debounce(QStringLiteral("late"), 10s, [&ran] { ran << QStringLiteral("late"); });
    debouncer.debounce(QStringLiteral("early"), 5s, [&ran] { ran << QStringLiteral("early"); });

    if (operation == QLatin1String("flush"))
        debouncer.flush(QStringLiteral("late"));
    else if (operation == QLatin1String("flushAll"))
        debouncer.flushAll();
    else if (operation == QLatin1String("cancel"))
        debouncer.cancel(QStringLiteral("late"));
    else
        debouncer.cancelAll();

    QCOMPARE(ran, ranAtOnce);
    for (const QString &tag : QStringList{"early", "late"})
        QCOMPARE(debouncer.isPending(tag), stillPending.contains(tag));

    // A flushed or cancelled action never runs later on its own.
    debouncer.flushAll();
    // The closing flushAll runs only what is still pending. For the "flush one tag" row, ran
    // becomes late then early.
    QCOMPARE(ran, ranAtOnce + stillPending);
}

// The page context is destroyed before the 10 ms delay ends, so the action is dropped and the tag
// no longer counts as pending.
void TestUtilsState::debouncedActionDroppedWithContext()
{
    Debouncer debouncer;
    bool ran = false;
    auto page = std::make_unique<QObject>();
    debouncer.debounce(
        QStringLiteral("page"), 10ms, [&ran] { ran = true; }, page.get());
    page.reset();
    QTest::qWait(40);
    QVERIFY(!ran);
    QVERIFY(!debouncer.isPending(QStringLiteral("page")));
}

// The first run schedules the same tag again from inside itself with a 10 s delay; that new entry
// must survive the end of the running action. The flush then runs it at once, and the second run
// schedules nothing.
void TestUtilsState::debouncedActionMayDebounceAgain()
{
    Debouncer debouncer;
    int runs = 0;
    std::function<void()> action = [&] {
        if (++runs == 1)
            debouncer.debounce(QStringLiteral("save"), 10s, action);
    };
    debouncer.debounce(QStringLiteral("save"), 10ms, action);
    QTRY_COMPARE(runs, 1);
    QVERIFY(debouncer.isPending(QStringLiteral("save")));
    debouncer.flush(QStringLiteral("save"));
    QCOMPARE(runs, 2);
    QVERIFY(!debouncer.isPending(QStringLiteral("save")));
}

// Calls closer than the delay postpone the action only up to the burst's longest wait; the call
// after it starts a burst of its own.
void TestUtilsState::debounceMaxWaitEndsABurst()
{
    // Twelve calls about 50 ms apart, each with a 100 ms delay and a 300 ms longest wait, keep
    // postponing the action; without the longest wait it would run only about 100 ms after the
    // last call.
    Debouncer debouncer;
    QList<int> ran;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    qint64 firstRun = -1;
    QList<qint64> calledAt; // each call's time, taken before it
    QList<bool> ranBefore;  // whether the action had run before each call
    qint64 firstCallDone = 0;
    for (int call = 0; call < 12; ++call) {
        calledAt << sinceFirst.elapsed();
        ranBefore << !ran.isEmpty();
        // Each lambda captures its call index by value, so ran shows which call's action actually
        // ran; the context is null and 300 ms is the burst's longest wait.
        debouncer.debounce(
            QStringLiteral("notice"), 100ms,
            [&, call] {
                ran.append(call);
                if (firstRun < 0)
                    firstRun = sinceFirst.elapsed();
            },
            nullptr, 300ms);
        // Taken right after the first call returns, so the burst's 300 ms window cannot have
        // started later than this.
        if (call == 0)
            firstCallDone = sinceFirst.elapsed();
        QTest::qWait(50);
    }
    // Not before the burst's 300 ms, nor the delay after a call, unless a loaded machine let a pause
    // of the delay's length fall between two calls.
    qint64 earliest = 300;
    // Finds the first pause of at least 100 ms between calls, or the last call, and lowers
    // earliest to that call plus the delay. With calls at 0, 50, … 550 and no pause, 550+100
    // exceeds 300, so earliest stays 300.
    for (int call = 0; call < calledAt.size(); ++call) {
        if (call + 1 == calledAt.size() || calledAt.at(call + 1) - calledAt.at(call) >= 100) {
            earliest = std::min(earliest, calledAt.at(call) + 100);
            break;
        }
    }
    // A 10 ms margin allows for timer granularity.
    QVERIFY2(firstRun >= earliest - 10, qPrintable(QStringLiteral("%1 of %2").arg(firstRun).arg(earliest)));
    // The burst's 300 ms being over, the action runs while the calls go on: before the call after
    // the first one made once they were over, however late each call came.
    const qsizetype over =
        std::find_if(calledAt.begin(), calledAt.end(), [&](qint64 at) { return at >= firstCallDone + 300; }) -
        calledAt.begin();
    // A call must follow the first call made after the window ended, or the next check has nothing
    // to look at.
    QVERIFY(over + 1 < calledAt.size());
    // Example: calls at 0, 50, …; over is the call at about 300 ms, and the call at about 350 ms
    // must see that the action has already run.
    QVERIFY2(ranBefore.at(over + 1), qPrintable(QString::number(firstRun)));
    // The first run came from an earlier call, so the longest wait ended the burst rather than the
    // calls stopping.
    QVERIFY(ran.first() < 11);
    // The last call starts its own burst and still runs after its delay.
    QTRY_COMPARE(ran.last(), 11);
}

// setNow freezes the clock: after a real 20 ms wait, now() still returns the set instant. reset
// restores real time for later tests.
void TestUtilsState::clockReadsBackSetInstant()
{
    const QDateTime instant(QDate(2026, 5, 19), QTime(9, 30, 15, 250));
    Clock::setNow(instant);
    QCOMPARE(Clock::now(), instant);
    QCOMPARE(Clock::nowMs(), instant.toMSecsSinceEpoch());
    QCOMPARE(Clock::today(), QDate(2026, 5, 19));
    QTest::qWait(20);
    QCOMPARE(Clock::now(), instant);
    Clock::reset();
}

void TestUtilsState::clockAdvances_data()
{
    // Local times are given as text and read once the row's zone is in force.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last day of the year") << QByteArray("Europe/Istanbul") << "2026-12-31T23:30:00"
                                          << qint64(3600'000) << "2027-01-01T00:30:00";
    // Clocks in Berlin skip from 02:00 to 03:00 on the last Sunday of March.
    QTest::newRow("daylight-saving start")
        << QByteArray("Europe/Berlin") << "2026-03-29T01:30:00" << qint64(3600'000) << "2026-03-29T03:30:00";
    // A negative step moves back across the month end: 00:10 minus 20 minutes gives 23:50 of the
    // previous day.
    QTest::newRow("back over the end of a month") << QByteArray("Europe/Istanbul") << "2026-03-01T00:10:00"
                                                  << qint64(-20 * 60'000) << "2026-02-28T23:50:00";
}

// start and expected are parsed as local times only after zoneGuard is built for the row's zone.
void TestUtilsState::clockAdvances()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(qint64, stepMs);
    QFETCH(QString, expected);

    const ZoneGuard zoneGuard(zone);
    const QDateTime expectedTime = QDateTime::fromString(expected, Qt::ISODate);

    Clock::setNow(QDateTime::fromString(start, Qt::ISODate));
    Clock::advance(std::chrono::milliseconds(stepMs));
    const QDateTime now = Clock::now();
    const QDate today = Clock::today();

    // Reset before comparing, because a failing QCOMPARE returns from the function and would
    // otherwise leave the clock fixed for later tests.
    Clock::reset();
    QCOMPARE(now, expectedTime);
    // QDateTime equality compares instants only, so the wall-clock time is checked on its own as
    // well.
    QCOMPARE(now.time(), expectedTime.time());
    QCOMPARE(today, expectedTime.date());
}

// Advancing a clock that was never set shifts real time by the step; about 1 s of slack allows for
// time passing between the two reads.
void TestUtilsState::runningClockAdvancesAndResets()
{
    Clock::advance(24h);
    const qint64 ahead = Clock::nowMs() - QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(qAbs(ahead - 86'400'000) < 1000, qPrintable(QString::number(ahead)));
    Clock::reset();
    QVERIFY(qAbs(Clock::nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
}

// test_utils_state.moc, included below, holds the meta-object code TestUtilsState needs, because
// the class is declared in this source file.
CORVANA_QTEST_GUILESS_MAIN(test_utils_state, TestUtilsState)
#include "test_utils_state.moc"

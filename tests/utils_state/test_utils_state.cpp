#include "utils/observable.h"
#include "utils/observable_list.h"
#include "utils/observable_map.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
struct Record
{
    int value = 0;
};
using RecordPtr = std::shared_ptr<Record>;
} // namespace

class TestUtilsState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void observableNotifiesOnlyOnChange();
    void recordInstancesCompareByIdentity();
    void listChangesNotifyOnce();
    void listRejectsReplaceOutsideRange();
    void mapNotifiesOnChangedEntries();
    void listenerEndsWithContext();
    void listenerReceivesNewRecord();
};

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

    list.replaceAll({});
    QCOMPARE(spy.count(), 4);
    QVERIFY(list.isEmpty());
}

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

QTEST_GUILESS_MAIN(TestUtilsState)
#include "test_utils_state.moc"

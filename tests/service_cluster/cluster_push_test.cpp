/*
 * Runs two service instances on one database and checks how pushes travel between them. Each test
 * starts a fresh TwoInstances, authenticates TestSocket listeners on one or both instances, and
 * writes through TestClient or WriteStream. It then reads each socket's frames as JSON arrays,
 * taking element 1 as the record and element 0 as the collection name. The helpers at the top
 * build a task-writing request and turn a socket's frames into a list of record names, so order
 * and duplicates can be compared as plain string lists.
 */
#include "cluster_push_test.h"

#include "push/push_hub.h"
#include "push/push_relay.h"
#include "store/postgres_database.h"
#include "test_client.h"
#include "test_socket.h"
#include "two_instances.h"
#include "wait_helpers.h"
#include "write_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Each of the two concurrent writers sends this many tasks, so every socket of the company expects
// 2 × 25 = 50 frames in all.
constexpr int WritesPerInstance = 25;

// Builds the whole request with action and data; tests that run the action themselves pass on only
// its data part, as the listener test does.
QJsonObject writeTask(const QString &name)
{
    return {{"action", "record.new"},
            {"data", QJsonObject{{"collection", "task"}, {"record", QJsonObject{{"name", name}}}}}};
}

// The names of the records in the next count frames, then nothing more within a moment.
QStringList taskNames(TestSocket &socket, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Each frame is parsed as a JSON array; when element 1 has no string name, a placeholder
        // carrying the frame's index is used, so such a frame shows up in a failed comparison
        // instead of being dropped.
        const QJsonArray frame = QJsonDocument::fromJson(socket.next().toUtf8()).array();
        names << frame.at(1).toObject().value("name").toString(QStringLiteral("(not a task: %1)").arg(i));
    }
    // Anything arriving within 300 after the expected count appends a marker, so a duplicated or
    // extra push makes the list differ.
    if (!socket.staysQuiet(300))
        names << QStringLiteral("(more frames)");
    return names;
}

// Whether names holds each of prefix-0 … prefix-(count-1) once, in that order among themselves.
bool inOrderOnce(const QStringList &names, const QString &prefix, int count)
{
    // Keeps only names that start with the prefix and a dash, so the other writer's names can
    // interleave anywhere; for "a-0 b-0 a-1 b-1" and prefix "a", own is "a-0 a-1".
    const QStringList own = names.filter(QRegularExpression(u'^' + prefix + u'-'));
    for (int n = 0; n < count; ++n) {
        // QStringList::value gives an empty string past the end, so a missing name fails here
        // instead of reading out of range.
        if (own.value(n) != QStringLiteral("%1-%2").arg(prefix).arg(n))
            return false;
    }
    // The loop checks only the first count entries; this rejects extra ones, such as a repeated
    // "a-3" at the end.
    return own.size() == count;
}

} // namespace

void ClusterPushTest::pushesReachEveryInstanceOnceInCommitOrder()
{
    TwoInstances cluster;
    const QByteArray token = cluster.a().token();
    const TestService::Company other = cluster.a().createCompany();
    // The third socket belongs to another company on the second instance and must receive none of
    // these writes.
    TestSocket onFirst(cluster.a().url()), onSecond(cluster.b().url()), otherCompany(cluster.b().url());
    QVERIFY(onFirst.authenticate(token));
    QVERIFY(onSecond.authenticate(token));
    QVERIFY(otherCompany.authenticate(other.token));

    // Two clients write at once, one through each instance.
    WriteStream a(cluster.a().url(), token, WritesPerInstance,
                  [](int n) { return writeTask(QStringLiteral("a-%1").arg(n)); });
    WriteStream b(cluster.b().url(), token, WritesPerInstance,
                  [](int n) { return writeTask(QStringLiteral("b-%1").arg(n)); });
    a.start();
    b.start();
    // Every write must be acknowledged before any socket is read, so all 50 commits have happened
    // by the time frames are drained.
    QVERIFY(waitBusyUntil([&] { return a.isDone() && b.isDone(); }, 30000));
    QCOMPARE(a.acknowledged().size() + b.acknowledged().size(), 2 * WritesPerInstance);

    // Each socket is read for exactly the 50 writes: writes from both instances must reach both
    // sockets.
    const QStringList first = taskNames(onFirst, 2 * WritesPerInstance);
    const QStringList second = taskNames(onSecond, 2 * WritesPerInstance);
    // Within each writer's own tasks the order must match the sending order, with each task once;
    // how the two writers interleave is left free here and pinned by the comparison below.
    QVERIFY2(inOrderOnce(first, "a", WritesPerInstance) && inOrderOnce(first, "b", WritesPerInstance),
             qPrintable(first.join(u' ')));
    // Both instances send the writes in the one order they committed in.
    QCOMPARE(second, first);
    QVERIFY(otherCompany.staysQuiet(100));
}

void ClusterPushTest::audienceIsAppliedOnEachInstance()
{
    TwoInstances cluster;
    // The new user has only the "user" role, while the manager sockets use the company's own
    // token.
    const TestService::Company user = cluster.a().createUser(cluster.a().company().domain, {"user"});
    TestSocket manager(cluster.b().url()), subUser(cluster.b().url());
    QVERIFY(manager.authenticate(cluster.a().token()));
    QVERIFY(subUser.authenticate(user.token));

    // A user's own settings reach that user's sockets only.
    TestClient client(cluster.a().url(), cluster.a().token());
    // Written through the first instance with the manager's token while both sockets listen on the
    // second, so the push has to cross instances.
    const QJsonObject stored =
        client.run("record.new", {{"collection", "local_sync"}, {"record", QJsonObject{{"theme", "dark"}}}})
            .object();
    QVERIFY(stored.contains("_id"));
    // The manager's socket receives the very object the reply returned, _id included.
    QCOMPARE(QJsonDocument::fromJson(manager.next().toUtf8()).array().at(1).toObject(), stored);
    // The sub-user belongs to the same company but is another user, so it must get nothing.
    QVERIFY(subUser.staysQuiet(300));
}

void ClusterPushTest::endedSessionsCloseOnEveryInstance()
{
    TwoInstances cluster;
    const TestService::Company user = cluster.a().createUser(cluster.a().company().domain, {"user"});
    // The same user is connected on both instances, so ending the sessions has to reach each of
    // them.
    TestSocket userOnFirst(cluster.a().url()), userOnSecond(cluster.b().url());
    TestSocket managerOnSecond(cluster.b().url());
    QVERIFY(userOnFirst.authenticate(user.token));
    QVERIFY(userOnSecond.authenticate(user.token));
    QVERIFY(managerOnSecond.authenticate(cluster.a().token()));

    // New roles end the user's sessions.
    TestClient manager(cluster.a().url(), cluster.a().token());
    // Writing a login record with the user's _id replaces that user's roles.
    const auto reply = manager.run(
        "record.new", {{"collection", "login"},
                       {"record", QJsonObject{{"_id", user.userId}, {"roles", QJsonArray{"accountant"}}}}});
    QVERIFY2(!reply.object().contains("error"), reply.body);
    // Both of the user's sockets must close with the unauthorized code, whichever instance they
    // were on.
    for (TestSocket *socket : {&userOnFirst, &userOnSecond}) {
        QVERIFY(socket->waitClosed());
        QCOMPARE(socket->closeCode(), PushHub::UnauthorizedCloseCode);
    }
    // The manager's socket stays open and is told of the change by a push whose element 0 names
    // the login collection.
    QVERIFY(managerOnSecond.isOpen());
    QCOMPARE(QJsonDocument::fromJson(managerOnSecond.next().toUtf8()).array().at(0).toString(), "login");
}

void ClusterPushTest::lostListenerMakesClientsReload()
{
    // A short listen probe lets the instances notice a lost listening connection quickly.
    TwoInstances cluster([](Config &c) { c.pushListenProbe = std::chrono::milliseconds(100); });
    TestSocket socket(cluster.b().url());
    QVERIFY(socket.authenticate(cluster.a().token()));

    // The database ends the connections the instances listen on (as a restart of the server would).
    {
        // A connection under a name of its own leaves the default connection alone; the inner
        // braces end db and q before removeDatabase, which Qt expects once no QSqlDatabase for
        // that name is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "terminator");
        const QUrl url(cluster.a().database());
        db.setHostName(url.host());
        db.setPort(url.port());
        db.setUserName(url.userName());
        // The URL's path starts with a slash, which is dropped to get the database name.
        db.setDatabaseName(url.path().mid(1));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE application_name = 'corvana-push' AND datname = current_database()"));
        // Exactly two backends are ended, one listening connection per instance.
        QCOMPARE(q.size(), 2);
    }
    QSqlDatabase::removeDatabase("terminator");

    // The client is told to connect again and reload, since pushes may have been missed.
    QVERIFY(socket.waitClosed());
    // The reload close code tells the client that pushes may have been missed.
    QCOMPARE(socket.closeCode(), PushHub::ReloadCloseCode);
    // The new socket is opened only once the second instance is listening again, so the next write
    // is not missed.
    QTRY_VERIFY(cluster.b().service().pushRelay()->isListening());
    TestSocket again(cluster.b().url());
    QVERIFY(again.authenticate(cluster.a().token()));
    // Reuses just the data part of the task request and writes through the first instance; the new
    // socket on the second instance must receive it.
    TestClient(cluster.a().url(), cluster.a().token())
        .run("record.new", writeTask("after").value("data").toObject());
    QCOMPARE(QJsonDocument::fromJson(again.next().toUtf8()).array().at(1).toObject().value("name"), "after");
}

void ClusterPushTest::batchesKeepNoRecordTexts()
{
    TwoInstances cluster;
    TestSocket socket(cluster.b().url());
    QVERIFY(socket.authenticate(cluster.a().token()));

    // Large records written through one instance reach the other whole…
    constexpr int Writes = 10;
    // Each note is 20 KiB of one ASCII letter, so its character count equals its byte count in the
    // query below.
    const QString note(20 * 1024, u'n');
    TestClient client(cluster.a().url(), cluster.a().token());
    for (int n = 0; n < Writes; ++n) {
        const auto reply = client.run(
            "record.new", {{"collection", "task"},
                           {"record", QJsonObject{{"name", QStringLiteral("big-%1").arg(n)}, {"note", note}}}});
        QVERIFY2(!reply.object().contains("error"), reply.body);
    }
    // Frames arrive in write order, each carrying the whole note.
    for (int n = 0; n < Writes; ++n) {
        const QJsonObject pushed = QJsonDocument::fromJson(socket.next().toUtf8()).array().at(1).toObject();
        QCOMPARE(pushed.value("name").toString(), QStringLiteral("big-%1").arg(n));
        QCOMPARE(pushed.value("note").toString(), note);
    }

    // …while what the instances keep between them names the records instead of holding their texts.
    QString error;
    // A separate connection to the same database reads what the instances store between them.
    PostgresConnection connection(*PostgresAddress::parse(cluster.a().database(), &error), QStringLiteral("test"));
    QSqlQuery kept(connection.database());
    QVERIFY(kept.exec("SELECT coalesce(sum(octet_length(body::text)), 0) FROM push_batches"));
    QVERIFY(kept.next());
    // All stored batch bodies for ten records together must stay below the size of a single note;
    // coalesce makes an empty table count as 0.
    QCOMPARE_LT(kept.value(0).toLongLong(), qint64(note.size()));
}

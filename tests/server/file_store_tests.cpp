#include "test_server.h"

#include "server/server.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTest>

namespace {

// The callbacks a file-store request reached.
struct Calls
{
    int errors = 0;
    int successes = 0;
    QJsonValue value;

    ErrorCallback onError()
    {
        return [this] { ++errors; };
    }
    template<typename Value> std::function<void(const Value &)> onSuccess()
    {
        return [this](const Value &received) {
            ++successes;
            value = QJsonValue(received);
        };
    }
};

QStringList namesOf(const QJsonArray &entries)
{
    QStringList names;
    for (const QJsonValue &entry : entries)
        names.append(entry[QLatin1String("name")].toString());
    names.sort();
    return names;
}

} // namespace

void TestServer::folders()
{
    useService();
    QObject context;
    for (const QString name : {"docs", "docs"}) {
        Calls calls;
        waitFor(server().fsMkDir.run(&context, {{"directory", "/"}, {"name", name}}, calls.onError(),
                                     calls.onSuccess<QJsonObject>()));
        QCOMPARE(calls.successes, 1);
        QVERIFY(calls.value.isObject());
    }
    for (const QString name : {"a", "b", "c"}) {
        Calls calls;
        waitFor(server().fsMkDir.run(&context, {{"directory", "/docs"}, {"name", name}}, calls.onError(),
                                     calls.onSuccess<QJsonObject>()));
        QCOMPARE(calls.successes, 1);
    }
    QVERIFY(m_notifier.errors.isEmpty());

    m_recorder->clear();
    Calls listing;
    waitFor(server().fsLs.run(&context, listing.onError(), listing.onSuccess<QJsonArray>(),
                              {{"directory", "/docs"}, {"recursive", "true"}}));
    QCOMPARE(namesOf(listing.value.toArray()), QStringList({"a", "b", "c"}));
    QCOMPARE(m_recorder->actions(), QStringList({"fs.ls", "cursor.next"}));

    Calls unknown;
    waitFor(server().fsLs.run(&context, unknown.onError(), unknown.onSuccess<QJsonArray>(),
                              {{"directory", "/nowhere"}, {"recursive", "true"}}));
    QCOMPARE(unknown.successes, 1);
    QCOMPARE(unknown.value, QJsonValue(QJsonArray()));
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::base64Upload()
{
    useService();
    QObject context;
    Calls folder;
    waitFor(server().fsMkDir.run(&context, {{"directory", "/"}, {"name", "pics"}}, folder.onError(),
                                 folder.onSuccess<QJsonObject>()));

    const QByteArray content = "Merhaba";
    QStringList locations;
    for (int i = 0; i < 2; ++i) {
        Calls calls;
        waitFor(server().fsBase64.run(&context, QString::fromLatin1(content.toBase64()), "/pics", "a.txt",
                                      calls.onError(), calls.onSuccess<QString>()));
        QCOMPARE(calls.successes, 1);
        locations.append(calls.value.toString());
    }
    // The same file chosen again is stored once and answered with its address.
    QVERIFY(!locations[0].isEmpty());
    QCOMPARE(locations[1], locations[0]);
    QVERIFY(m_notifier.errors.isEmpty());

    // The download is a plain GET, forwarded by the proxy.
    QUrl download(locations[0]);
    download.setScheme(m_proxy->url().scheme());
    download.setHost(m_proxy->url().host());
    download.setPort(m_proxy->url().port());
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(download)));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->readAll(), content);
    QCOMPARE(m_proxy->getCount(), 1);
}

void TestServer::multipartUpload()
{
    useService();
    QObject context;
    Calls folder;
    waitFor(server().fsMkDir.run(&context, {{"directory", "/"}, {"name", "docs"}}, folder.onError(),
                                 folder.onSuccess<QJsonObject>()));

    QTemporaryFile file;
    QVERIFY(file.open());
    const QByteArray content(2 * 1024 * 1024, 'x');
    file.write(content);
    file.close();

    m_recorder->clear();
    QList<std::pair<qint64, qint64>> progress;
    const auto onProgress = [&](qint64 sent, qint64 total) { progress.append({sent, total}); };
    Calls upload;
    waitFor(server().fsPut.run(&context, FsPut::form(file.fileName(), "/docs", "plan.pdf"), upload.onError(),
                               onProgress, upload.onSuccess<QJsonValue>()));
    QCOMPARE(upload.successes, 1);
    QVERIFY(upload.value.isObject());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first, progress.last().second);
    QVERIFY(progress.last().second > content.size());

    const RecordedRequest &sent = m_recorder->requests().last();
    QStringList partNames;
    for (const RecordedRequest::FormPart &part : sent.parts)
        partNames.append(part.name);
    QCOMPARE(partNames,
             QStringList({"action", "data[name]", "data[directory]", "data[file]", "data[mimetype]"}));
    QCOMPARE(sent.action, "fs.put");
    QCOMPARE(sent.part("data[name]")->body, "plan.pdf");
    QCOMPARE(sent.part("data[directory]")->body, "/docs");
    QCOMPARE(sent.part("data[file]")->fileName, "plan.pdf");
    QCOMPARE(sent.part("data[file]")->body, content);
    QCOMPARE(sent.part("data[mimetype]")->body, "text/plain");

    Calls again;
    waitFor(server().fsPut.run(&context, FsPut::form(file.fileName(), "/docs", "plan.pdf"), again.onError(),
                               {}, again.onSuccess<QJsonValue>()));
    QCOMPARE(again.successes, 1);
    QCOMPARE(again.value, QJsonValue("file_exists"));
    QVERIFY(m_notifier.errors.isEmpty());

    // An error reply to an upload: one toast, then the error callback.
    Calls refused;
    waitFor(server().fsPut.run(&context, FsPut::form(file.fileName(), "/_trash", "plan.pdf"),
                               refused.onError(), {}, refused.onSuccess<QJsonValue>()));
    QCOMPARE(refused.errors, 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, "Hata");
    m_notifier.clear();

    // A local file that cannot be read sends nothing.
    m_recorder->clear();
    Calls missing;
    waitFor(server().fsPut.run(&context, FsPut::form(file.fileName() + ".gone", "/docs", "x"),
                               missing.onError(), {}, missing.onSuccess<QJsonValue>()));
    QCOMPARE(missing.errors, 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, "Oops!");
    QVERIFY(m_recorder->requests().isEmpty());
}

void TestServer::moveAndRemove()
{
    useService();
    QObject context;
    for (const QString name : {"a", "b"}) {
        Calls calls;
        waitFor(server().fsMkDir.run(&context, {{"directory", "/"}, {"name", name}}, calls.onError(),
                                     calls.onSuccess<QJsonObject>()));
    }
    Calls stored;
    waitFor(server().fsBase64.run(&context, "QUJD", "/a", "x.txt", stored.onError(),
                                  stored.onSuccess<QString>()));

    Calls moved;
    waitFor(
        server().fsMv.run(&context, "/a", "x.txt", moved.onError(), moved.onSuccess<QJsonObject>(), "/b"));
    QCOMPARE(moved.successes, 1);
    QCOMPARE(m_recorder->requests().last().data,
             (QJsonObject{{"directory", "/a"}, {"name", "x.txt"}, {"target_directory", "/b"}}));

    Calls renamed;
    waitFor(server().fsMv.run(&context, "/b", "x.txt", renamed.onError(), renamed.onSuccess<QJsonObject>(),
                              "/b", "y.txt"));
    QCOMPARE(renamed.successes, 1);
    QCOMPARE(m_recorder->requests().last().data.value("new_name"), QJsonValue("y.txt"));

    // A move onto an entry of the same name counts as done.
    Calls again;
    waitFor(
        server().fsBase64.run(&context, "REVG", "/a", "x.txt", again.onError(), again.onSuccess<QString>()));
    Calls taken;
    waitFor(server().fsMv.run(&context, "/a", "x.txt", taken.onError(), taken.onSuccess<QJsonObject>(), "/b",
                              "y.txt"));
    QCOMPARE(taken.successes, 1);
    QCOMPARE(taken.value["error_code"], QJsonValue("file_exists"));
    QVERIFY(m_notifier.errors.isEmpty());

    // Moving what is not there is an error reply: one toast, then the error callback.
    Calls missing;
    waitFor(server().fsMv.run(&context, "/a", "none.txt", missing.onError(), missing.onSuccess<QJsonObject>(),
                              "/b"));
    QCOMPARE(missing.errors, 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, "Hata");

    Calls removed;
    waitFor(server().fsRm.run(&context, "/b", "y.txt", removed.onError(), removed.onSuccess<QJsonObject>()));
    QCOMPARE(removed.successes, 1);
    Calls listing;
    waitFor(server().fsLs.run(&context, listing.onError(), listing.onSuccess<QJsonArray>(),
                              {{"directory", "/b"}, {"recursive", "true"}}));
    QCOMPARE(listing.value, QJsonValue(QJsonArray()));
}

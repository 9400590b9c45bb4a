/*
 * Checks that a service whose database stalls still answers every request, no sooner than its
 * request timeout and not much later. One TestService on its own database, with a 1.5 s timeout,
 * first sets up a folder and a file. Then, while PostgresCluster::Stall holds the database, it
 * sends lists, writes, an upload and downloads over raw connections. Each must be answered "busy",
 * or 503 for downloads, at or after the deadline. Once the stall ends, the test waits for pending
 * store work to drain and checks that no refused write landed.
 */
#include "stalled_database_test.h"

#include "postgres_cluster.h"
#include "raw_connection.h"
#include "test_client.h"
#include "test_service.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

constexpr auto Deadline = std::chrono::milliseconds(1500);

QByteArray uploadForm(const QString &directory, const QString &name, const QByteArray &content)
{
    // The same boundary is named in the Content-Type passed with the upload. Each part ends in
    // CRLF, and the body closes with the boundary followed by "--".
    const QByteArray boundary = "stall-boundary";
    QByteArray form;
    const auto field = [&](const QByteArray &header, const QByteArray &value) {
        form += "--" + boundary + "\r\nContent-Disposition: form-data; " + header + "\r\n\r\n" + value + "\r\n";
    };
    field("name=\"action\"", "fs.put");
    field("name=\"data[name]\"", name.toUtf8());
    field("name=\"data[directory]\"", directory.toUtf8());
    // The file part carries its own Content-Type line inside the header argument, after the
    // disposition.
    field("name=\"data[file]\"; filename=\"" + name.toUtf8() + "\"\r\nContent-Type: text/plain", content);
    return form + "--" + boundary + "--\r\n";
}

} // namespace

void StalledDatabaseTest::everyRequestIsAnsweredBusyInTime()
{
    TestService service([](Config &c) {
        c.database = PostgresCluster::shared().createDatabase();
        c.requestTimeout = Deadline;
    });
    TestClient client(service.url(), service.token());
    // The set-up's own requests may meet the short deadline on a loaded machine: "busy" asks for
    // them again.
    const auto setUp = [&client](const QString &action, const QJsonObject &data) {
        TestClient::Reply reply = client.run(action, data);
        // Retries up to 20 more times, only while the answer is "busy". Any other answer, success
        // or error, is returned at once.
        for (int again = 0; again < 20 && reply.errorCode() == QLatin1String("busy"); ++again)
            reply = client.run(action, data);
        return reply;
    };
    QCOMPARE(setUp("fs.mkdir", {{"directory", "/"}, {"name", "docs"}}).errorCode(), QString());
    const QJsonObject file =
        setUp("fs.base64", {{"directory", "/docs"}, {"name", "a.txt"}, {"base64", "QUJD"}}).object();
    QVERIFY2(file.contains("location"), qPrintable(QJsonDocument(file).toJson()));
    const QUrl location(file["location"].toString());

    struct Sent
    {
        const char *what;
        std::unique_ptr<RawConnection> connection;
    };
    std::vector<Sent> sent;
    QElapsedTimer timer;
    {
        // The stall holds for this block. Leaving the block lets the database go on, which the
        // checks after it rely on.
        const PostgresCluster::Stall stall(PostgresCluster::shared());
        timer.start();
        // More requests than the service has workers, so that some of them wait in line.
        for (int i = 0; i < 3; ++i) {
            sent.push_back({"list", std::make_unique<RawConnection>(service.url())});
            sent.back().connection->post(envelope("collection.list", {{"collection", "task"}}),
                                         "application/json", service.token());
            sent.push_back({"write", std::make_unique<RawConnection>(service.url())});
            sent.back().connection->post(
                envelope("record.new", {{"collection", "task"}, {"record", QJsonObject{{"name", "stalled"}}}}),
                "application/json", service.token());
        }
        sent.push_back({"upload", std::make_unique<RawConnection>(service.url())});
        sent.back().connection->post(uploadForm("/docs", "b.txt", "DEF"),
                                     "multipart/form-data; boundary=stall-boundary", service.token());
        for (int i = 0; i < 2; ++i) {
            sent.push_back({"download", std::make_unique<RawConnection>(service.url())});
            sent.back().connection->send("GET " + location.path(QUrl::FullyEncoded).toUtf8() +
                                         " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        }
        // Answered, not left hanging behind the stalled database: the bound leaves room for a
        // loaded machine, what it catches is a request that waits for the database.
        const qint64 bound = Deadline.count() + 10000;
        for (Sent &request : sent) {
            // Every reply waits only for what is left of the shared bound, but at least 1 ms. With
            // bound = 1500 + 10000 = 11500 ms, the nine requests together must be answered within
            // 11.5 s of the stall.
            const QByteArray reply = request.connection->reply(int(std::max<qint64>(1, bound - timer.elapsed())));
            const qint64 answeredAt = timer.elapsed();
            QVERIFY2(!reply.isEmpty(), request.what);
            // The status line is everything before the first CRLF.
            const QByteArray status = reply.left(reply.indexOf("\r\n"));
            if (qstrcmp(request.what, "download") == 0) {
                QCOMPARE(status, QByteArray("HTTP/1.1 503 Service Unavailable"));
            } else {
                const QJsonObject answer = QJsonDocument::fromJson(RawConnection::bodyOf(reply)).object();
                // Only the part of the error before the first '|' is compared, so any detail after
                // it does not matter.
                QCOMPARE(answer["error"].toString().section(u'|', 0, 0), QStringLiteral("busy"));
            }
            // At the deadline, not before it.
            QVERIFY2(answeredAt >= Deadline.count(), qPrintable(QString::number(answeredAt)));
        }
    }
    // Once the database goes on, nothing of the writes answered "busy" is there.
    QTRY_COMPARE_WITH_TIMEOUT(service.service().pendingStoreWork(), 0, 30000);
    QCOMPARE(client.listAll("collection.list", {{"collection", "task"}}), QJsonArray());
    const QJsonArray files = client.listAll("fs.ls", {{"directory", "/docs"}});
    // Only a.txt from the set-up remains; the b.txt uploaded during the stall must be absent.
    QCOMPARE(files.size(), 1);
}

/*
 * Runs the service program as a child process over a temporary data folder and talks to it over
 * HTTP. The first case keeps posting record writes and counts a write only when its reply echoes
 * the record's "_id". It kills the process partway, restarts it on the same folder, and checks
 * that each counted record is listed with every member it was written with, then stops the program
 * normally. The second case asks the program to listen on all interfaces and expects it to exit
 * with an error and print nothing.
 */
#include "durability_test.h"

#include "test_client.h"
#include "accounts/token_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Starts the program on a free loopback port and answers its base address.
QUrl startProgram(QProcess &process, const QString &dataDir)
{
    // Port 0 lets the system choose a free port, so the program must print the address it got as
    // the first line of its output; that line is read below.
    process.start(CORVANA_SERVICE_EXE, {"--data", dataDir, "--listen", "127.0.0.1:0"});
    // An empty URL stands for a program that did not start or printed nothing in time; callers
    // check isValid and show standard error.
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
        return {};
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    const auto match = QRegularExpression("^listening on (http://127\\.0\\.0\\.1:\\d+)$").match(line);
    return match.hasMatch() ? QUrl(match.captured(1)) : QUrl();
}

// Record n is rebuilt the same way after the restart and compared member by member: for n = 27 the
// "_id" is "task/n27" and the note is 2000 copies of 'b', since 27 % 26 = 1; the name holds
// non-ASCII letters.
QJsonObject recordNumber(int n)
{
    return {{"_id", QStringLiteral("task/n%1").arg(n)},
            {"n", n},
            {"name", QStringLiteral("İş kalemi %1").arg(n)},
            {"note", QString(2000, QChar(u'a' + n % 26))}};
}

} // namespace

void DurabilityTest::killDuringWritesLosesNothing()
{
    QTemporaryDir dir;
    const QByteArray token = TokenService(dir.path()).issue({"durable", "login/manager"});

    QProcess first;
    const QUrl url = startProgram(first, dir.path());
    QVERIFY2(url.isValid(), qPrintable(first.readAllStandardError()));

    // Eight writes in flight at any time; SIGKILL once 150 have been acknowledged.
    QNetworkAccessManager network;
    QSet<int> acknowledged;
    int sent = 0;
    bool killed = false;
    // Held in a std::function so it can be called again from a reply's finished handler; each
    // finished reply sends exactly one more request, so eight stay outstanding.
    std::function<void()> sendNext = [&] {
        const int n = sent++;
        QNetworkRequest request(url.resolved(QUrl("/run")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", token);
        const QJsonObject envelope{
            {"action", "record.new"},
            {"data", QJsonObject{{"collection", "task"}, {"record", recordNumber(n)}}}};
        QNetworkReply *reply = network.post(request, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
        // The handler captures locals by reference; they outlive it because
        // QTRY_VERIFY_WITH_TIMEOUT below spins the event loop inside this function.
        QObject::connect(reply, &QNetworkReply::finished, [&, reply, n] {
            reply->deleteLater();
            // Replies that arrive after the kill are neither counted nor followed by new writes.
            if (killed)
                return;
            if (reply->error() == QNetworkReply::NoError &&
                QJsonDocument::fromJson(reply->readAll()).object().value("_id").toString() ==
                    recordNumber(n).value("_id").toString())
                acknowledged.insert(n);
            if (acknowledged.size() >= 150) {
                killed = true;
                // On Unix, QProcess::kill sends SIGKILL, so the program gets no chance to shut
                // down; writes still in flight may or may not survive, and only counted ones are
                // required.
                first.kill();
                return;
            }
            sendNext();
        });
    };
    for (int i = 0; i < 8; ++i)
        sendNext();
    QTRY_VERIFY_WITH_TIMEOUT(killed, 60000);
    QVERIFY(first.state() == QProcess::NotRunning || first.waitForFinished(5000));
    // CrashExit shows the kill ended the first run, not a normal exit.
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    QProcess second;
    const QUrl again = startProgram(second, dir.path());
    QVERIFY(again.isValid());
    // Unacknowledged writes that did reach storage may also be listed, but every listed record
    // must still match its rebuilt form.
    const QJsonArray stored = TestClient(again, token).listAll("collection.list", {{"collection", "task"}});
    QSet<int> found;
    for (const QJsonValue &value : stored) {
        const QJsonObject record = value.toObject();
        const int n = record.value("n").toInt();
        QJsonObject expected = recordNumber(n);
        // Only members the test wrote are compared; members the service adds to a stored record
        // are not checked.
        for (const QString &member : expected.keys())
            QCOMPARE(record.value(member), expected.value(member));
        found.insert(n);
    }
    for (int n : std::as_const(acknowledged))
        QVERIFY2(found.contains(n), qPrintable(QStringLiteral("acknowledged write %1 lost").arg(n)));

    // terminate sends SIGTERM; NormalExit with code 0 shows the restarted program shuts down
    // cleanly.
    second.terminate();
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
}

void DurabilityTest::refusesPlainHttpOffLoopback()
{
    QTemporaryDir dir;
    QProcess process;
    process.start(CORVANA_SERVICE_EXE, {"--data", dir.path(), "--listen", "0.0.0.0:0"});
    QVERIFY(process.waitForFinished(5000));
    QVERIFY(process.exitCode() != 0);
    // Empty standard output means no "listening on" line was printed before the exit.
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

/*
 * Drives each listed gateway fault through the proxy in front of the test service and checks the
 * single error toast the program raises for it. runIn blocks on a local event loop until the
 * server's callback fires or twenty seconds pass, so each step reads like synchronous code. The
 * data function pairs a fault with whether the action writes and with the expected message. For
 * write rows the test then clears the fault, repeats the same request from the same context and
 * counts the stored payments, expecting exactly one.
 */
#include "test_server.h"

#include "server/server.h"
#include "utils/global_state.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

using Fault = DelayingProxy::Fault;

// Title expected for every fault row; the message changes from row to row while the error code
// stays empty.
const QString kOffline = QStringLiteral("Çevrimdışı");
const QString kUnreachable = QStringLiteral("Sunucuya ulaşılamıyor; bağlantı gelince tekrar deneyin");
// Expected for write rows where the request may have reached the service; the write row with a 503
// page expects kUnreachable instead.
const QString kUnsureWrite = QStringLiteral(
    "Bağlantı yanıt gelmeden koptu; kaydın saklanıp saklanmadığı öğrenilemedi. Sunucu yanıt verince "
    "kayıtlar sunucudaki hâliyle görünür; aynı kaydı yeniden kaydetmek onu ikinci kez eklemez.");

// Returns the result of one server().run call, spinning a nested event loop so queued network work
// can progress. If the callback does not fire within twenty seconds, the timer quits the loop and
// a default-constructed RunResult comes back.
RunResult runIn(QObject *context, const QString &action, const QJsonObject &data)
{
    std::optional<RunResult> result;
    QEventLoop loop;
    // The result is stored before quitting so that value_or below sees it once exec returns.
    server().run(context, action, data, [&](const RunResult &done) {
        result = done;
        loop.quit();
    });
    // Upper bound on the wait, so a request that never completes ends the loop instead of hanging
    // the test run.
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    return result.value_or(RunResult());
}

} // namespace

// Fault is kept in an int column and cast back with Fault(fault) in the test.
void TestServer::gatewayFaultsAreTheServiceAway_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("toast");

    QTest::newRow("load, 503 with an HTML page") << int(Fault::unavailablePage) << false << kUnreachable;
    QTest::newRow("load, 502") << int(Fault::badGateway) << false << kUnreachable;
    QTest::newRow("load, 504 with an HTML page") << int(Fault::gatewayTimeoutPage) << false << kUnreachable;
    QTest::newRow("load, cut before the answer") << int(Fault::cutBefore) << false << kUnreachable;
    QTest::newRow("load, answer never comes") << int(Fault::silent) << false << kUnreachable;
    QTest::newRow("write, cut after it was sent") << int(Fault::cutAfter) << true << kUnsureWrite;
    QTest::newRow("write, answer never comes") << int(Fault::silent) << true << kUnsureWrite;
    QTest::newRow("write, cut before it was passed on") << int(Fault::cutBefore) << true << kUnsureWrite;
    QTest::newRow("write, 504") << int(Fault::gatewayTimeoutPage) << true << kUnsureWrite;
    // Unlike the 504 write row, a 503 write expects the plain unreachable message rather than
    // kUnsureWrite.
    QTest::newRow("write, 503") << int(Fault::unavailablePage) << true << kUnreachable;
}

// A gateway's answer, a cut connection or an answer that never comes is the service out of reach:
// one "Çevrimdışı" toast, never the gateway's page. A write whose answer was lost says that it may
// have been stored, and the same write sent again from the same place is stored once.
void TestServer::gatewayFaultsAreTheServiceAway()
{
    QFETCH(int, fault);
    QFETCH(bool, write);
    QFETCH(QString, toast);

    useService();
    const QString domain = m_service->company().domain;
    m_service->seed(domain, {{"_id", "accounts/a1"}, {"_key", "a1"}, {"name", "Kasa"}});
    m_service->seed(domain, {{"_id", "accounts/a2"}, {"_key", "a2"}, {"name", "Banka"}});
    const QJsonObject payment{{"collection", "ledger"},
                              {"date", QJsonArray{1700000000000.0}},
                              {"record", QJsonObject{{"_from", "accounts/a1"},
                                                     {"_to", "accounts/a2"},
                                                     {"value", 10},
                                                     {"currency", "TRY"},
                                                     {"description", "Ödeme"}}}};
    // A write sends a ledger payment through record.new; a load lists employees through
    // collection.list.
    const QString action = write ? QStringLiteral("record.new") : QStringLiteral("collection.list");
    const QJsonObject data = write ? payment : QJsonObject{{"collection", "employees"}};
    // Only the silent fault needs a short phase timeout; at 400 ms the missing answer is given up
    // on quickly.
    if (Fault(fault) == Fault::silent)
        Server::setPhaseTimeout(400ms);
    // The fault is bound to this action name, so the proxy lets other actions through.
    m_proxy->setFault(action, Fault(fault));
    QObject form;
    QVERIFY(runIn(&form, action, data).isFailure());
    // At least one hit is required, since the proxy may apply the fault more than once.
    QVERIFY(m_proxy->faultCount() >= 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, kOffline);
    QCOMPARE(m_notifier.errors[0].message, toast);
    QCOMPARE(m_notifier.errors[0].errorCode, QString());

    if (!write)
        return;
    // Pressed again once the service answers: one payment, whether the first one was stored or not.
    m_proxy->setFault(action, Fault::none);
    // Restores the default so the retry is not cut short by the 400 ms used for silent rows.
    Server::setPhaseTimeout(Server::kPhaseTimeout);
    // Same form object and same data as the failed attempt.
    const std::optional<QJsonObject> stored = parseResponse(runIn(&form, action, data));
    QVERIFY(stored);
    QVERIFY(stored->value("_id").toString().startsWith("ledger/"));
    const std::optional<QJsonObject> page =
        parseResponse(runIn(&form, QStringLiteral("collection.list"), {{"collection", "ledger"}}));
    QVERIFY(page);
    // Counts by description, because the first attempt may or may not have stored a record;
    // exactly one must exist in the end.
    int payments = 0;
    for (const QJsonValue &record : page->value("result").toArray())
        payments += record.toObject().value("description") == QJsonValue("Ödeme") ? 1 : 0;
    QCOMPARE(payments, 1);
    // No further page means the single page holds every ledger record, so the count is complete.
    QVERIFY(!page->value("hasMore").toBool());
    // Another payment of the same content from another form is a payment of its own.
    QObject otherForm;
    QVERIFY(parseResponse(runIn(&otherForm, action, data))->value("_id") != stored->value("_id"));
    // The successful retries added no toast; the one error is still the fault's.
    QCOMPARE(m_notifier.errors.size(), 1);
}

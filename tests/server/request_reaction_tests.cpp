/*
 * Checks how each request class of the server reacts to scripted reply bodies: which callback
 * fires, what value a success delivers and which error toasts appear. startOf maps a request name
 * to a lambda that starts that request with callbacks counting into an Outcome. requestReactions
 * queues HTTP 200 replies in order, runs the lambda, waits and compares counts, value, toasts and
 * the number of requests. errorReplyToast sends one error payload under a chosen language table
 * through ledgerArchive and checks the toast's title, message and code.
 */
#include "test_server.h"

#include "server/server.h"
#include "utils/app_locale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// What a request class did with its answer.
struct Outcome
{
    // Callback counts; each row expects 0 or 1 for both.
    int errors = 0;
    int successes = 0;
    // Last value handed to the success callback, converted to QJsonValue.
    QJsonValue value;
};

using Start = std::function<QFuture<void>(QObject *context, Outcome &outcome)>;

// QHash::value yields an empty Start for a name not in the table; every data row uses a listed
// name.
Start startOf(const QString &request)
{
    // Both builders capture the Outcome by reference, so it must outlive the request;
    // requestReactions keeps it on the stack until waitFor returns.
    const auto onError = [](Outcome &outcome) { return [&outcome] { ++outcome.errors; }; };
    const auto onValue = [](Outcome &outcome) {
        // Generic so one builder fits each request's success type, whether array, object or bool;
        // QJsonValue(value) converts it.
        return [&outcome](const auto &value) {
            ++outcome.successes;
            outcome.value = QJsonValue(value);
        };
    };
    const QJsonObject list{{"collection", "employees"}};
    const QJsonObject credentials{{"user", "a@b.c"}, {"password", "x"}};
    const QHash<QString, Start> starts{
        {"getList",
         [=](QObject *c, Outcome &o) { return server().getList.run(c, onError(o), onValue(o), list); }},
        {"query", [=](QObject *c, Outcome &o) { return server().query.run(c, onError(o), onValue(o), {}); }},
        {"recordData",
         [=](QObject *c, Outcome &o) {
             return server().recordData.run(c, onError(o), onValue(o),
                                            {{"collection", "x"}, {"record", QJsonObject{{"a", 1}}}});
         }},
        {"subUserLogin",
         [=](QObject *c, Outcome &o) {
             return server().subUserLogin.run(c, onError(o), onValue(o), credentials);
         }},
        {"resetPassword",
         [=](QObject *c, Outcome &o) { return server().resetPassword.run(c, onError(o), onValue(o), {}); }},
        {"forgotPassword",
         [=](QObject *c, Outcome &o) { return server().forgotPassword.run(c, onError(o), onValue(o), {}); }},
        {"isUserTaken",
         [=](QObject *c, Outcome &o) { return server().isUserTaken.run(c, onError(o), onValue(o), {}); }},
        {"sendSms",
         [=](QObject *c, Outcome &o) { return server().sendSms.run(c, onError(o), onValue(o), {}); }},
        {"fsBase64",
         [=](QObject *c, Outcome &o) {
             // fsBase64 takes its payload, folder and name before the callbacks, unlike the other
             // requests.
             return server().fsBase64.run(c, "QUJD", "/d", "n", onError(o), onValue(o));
         }},
    };
    return starts.value(request);
}

} // namespace

void TestServer::requestReactions_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArrayList>("replies");
    QTest::addColumn<QString>("outcome");    // "success", "error" or "none"
    QTest::addColumn<QByteArray>("value");   // what the success callback received, as JSON
    QTest::addColumn<QStringList>("toasts"); // "title / message / code"

    // Generic fallback toast in the column's format, with an empty code after the last separator.
    const QString unknown = QStringLiteral("Oops! / Bilinmeyen bir hata oluştu. / ");
    // First page with hasMore and a cursor id, so getList asks for a second page.
    const QByteArray page1 = R"({"result":[{"n":1},{"n":2}],"hasMore":true,"id":"c1"})";
    QTest::newRow("list without result") << "getList" << QByteArrayList{R"({"hasMore":false})"} << "success"
                                         << QByteArray("[]") << QStringList();
    // The not_found on the follow-up page gives an empty list, not the two records of page1.
    QTest::newRow("list not_found on the second page")
        << "getList" << QByteArrayList{page1, R"({"error":"not_found"})"} << "success" << QByteArray("[]")
        << QStringList();
    QTest::newRow("list page with error false")
        << "getList" << QByteArrayList{R"({"error":false,"result":[{"n":1}],"hasMore":false})"} << "success"
        << QByteArray(R"([{"n":1}])") << QStringList();
    QTest::newRow("list result not a list")
        << "getList" << QByteArrayList{R"({"result":5})"} << "error" << QByteArray() << QStringList{unknown};
    QTest::newRow("list more without cursor")
        << "getList" << QByteArrayList{R"({"result":[],"hasMore":true})"} << "error" << QByteArray()
        << QStringList{unknown};
    QTest::newRow("list error without message") << "getList" << QByteArrayList{R"({"error":"E7"})"} << "error"
                                                << QByteArray() << QStringList{"Hata / E7 / E7"};
    // Error callback with no toast: a page shape at the top level is refused silently.
    QTest::newRow("query page at the top level")
        << "query" << QByteArrayList{R"({"result":[],"hasMore":false})"} << "error" << QByteArray()
        << QStringList();
    QTest::newRow("record write answered true")
        << "recordData" << QByteArrayList{"true"} << "error" << QByteArray() << QStringList();
    // Unlike the list row with error false, a write with error false is an error whose message and
    // code are both "false".
    QTest::newRow("record write with error false")
        << "recordData" << QByteArrayList{R"({"error":false,"_id":"x/1"})"} << "error" << QByteArray()
        << QStringList{"Hata / false / false"};
    // none means neither callback runs.
    QTest::newRow("sign-in with token, no roles")
        << "subUserLogin" << QByteArrayList{R"({"token":"t"})"} << "none" << QByteArray() << QStringList();
    QTest::newRow("sign-in answered true")
        << "subUserLogin" << QByteArrayList{"true"} << "error" << QByteArray() << QStringList();
    QTest::newRow("reset answered false")
        << "resetPassword" << QByteArrayList{"false"} << "error" << QByteArray() << QStringList{unknown};
    QTest::newRow("forgot answered false")
        << "forgotPassword" << QByteArrayList{"false"} << "error" << QByteArray() << QStringList{unknown};
    QTest::newRow("forgot answered true")
        << "forgotPassword" << QByteArrayList{"true"} << "success" << QByteArray("true") << QStringList();
    QTest::newRow("address free") << "isUserTaken" << QByteArrayList{"false"} << "success"
                                  << QByteArray("false") << QStringList();
    QTest::newRow("sms answered false")
        << "sendSms" << QByteArrayList{"false"} << "error" << QByteArray() << QStringList{unknown};
    QTest::newRow("sms status sent") << "sendSms" << QByteArrayList{R"({"status":"sent"})"} << "success"
                                     << QByteArray("true") << QStringList();
    QTest::newRow("sms other status")
        << "sendSms" << QByteArrayList{R"({"status":"queued"})"} << "none" << QByteArray() << QStringList();
    // The file_exists reply reaches the error callback but raises no toast.
    QTest::newRow("base64 exists without location")
        << "fsBase64" << QByteArrayList{R"({"error":"file_exists|x","error_code":"file_exists"})"} << "error"
        << QByteArray() << QStringList();
}

void TestServer::requestReactions()
{
    QFETCH(QString, request);
    QFETCH(QByteArrayList, replies);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, value);
    QFETCH(QStringList, toasts);

    useScriptedServer();
    QList<ScriptedHttpServer::Reply> scripted;
    // Each body is served with status 200, one per request, in order.
    for (const QByteArray &body : replies)
        scripted.append({200, body});
    m_scripted->setReplies(scripted);

    QObject context;
    Outcome seen;
    const QFuture<void> done = startOf(request)(&context, seen);
    waitFor(done);

    QCOMPARE(seen.errors, outcome == QLatin1String("error") ? 1 : 0);
    QCOMPARE(seen.successes, outcome == QLatin1String("success") ? 1 : 0);
    if (outcome == QLatin1String("success")) {
        // Wrapping in brackets lets scalars parse as a document: "true" becomes [true], whose
        // first element is compared.
        const QJsonDocument expected = QJsonDocument::fromJson("[" + value + "]");
        QCOMPARE(seen.value, expected.array().first());
    }
    QStringList shown;
    for (const RecordingNotifier::Toast &toast : m_notifier.errors)
        shown.append(toast.title + " / " + toast.message + " / " + toast.errorCode);
    QCOMPARE(shown, toasts);
    // One request per scripted reply, at least one: the page1 row expects two requests.
    QCOMPARE(m_scripted->requests().size(), qMax(1, int(replies.size())));
}

void TestServer::errorReplyToast_data()
{
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QJsonObject>("table");
    QTest::addColumn<QStringList>("toast"); // title, message, code

    // With this table the title comes from the L208 entry and the message from the code's entry.
    const QJsonObject english{{"L208", "Error"}, {"E1", "Invalid record"}};
    // Without a table the title is the default, the whole string is the message and the code is
    // the text before the first bar.
    QTest::newRow("code and message, no table")
        << QByteArray(R"("E1|Bad record")") << QJsonObject() << QStringList{"Hata", "E1|Bad record", "E1"};
    QTest::newRow("code and message, table has the code")
        << QByteArray(R"("E1|Bad record")") << english << QStringList{"Error", "Invalid record", "E1"};
    QTest::newRow("code only, table has it")
        << QByteArray(R"("E1")") << english << QStringList{"Error", "Invalid record", "E1"};
    // The code stops at the first bar: "E2|a|b" gives "E2" while the message keeps all of it.
    QTest::newRow("message with a second bar")
        << QByteArray(R"("E2|a|b")") << QJsonObject() << QStringList{"Hata", "E2|a|b", "E2"};
    // A number as error is used as both message and code.
    QTest::newRow("a number") << QByteArray("404") << QJsonObject() << QStringList{"Hata", "404", "404"};
}

void TestServer::errorReplyToast()
{
    QFETCH(QByteArray, error);
    QFETCH(QJsonObject, table);
    QFETCH(QStringList, toast);

    useScriptedServer();
    // The column is spliced raw into the JSON, so it holds JSON text: a quoted string or a number.
    m_scripted->setReply({200, R"({"error":)" + error + "}"});
    // Swapped in before the request and emptied right after the wait, so later tests see no table.
    lang().replaceAll(table);

    QObject context;
    int errors = 0;
    const QFuture<void> done = server().ledgerArchive.run(
        &context, [&] { ++errors; }, [](const QJsonObject &) {}, {{"ids", QJsonArray{"ledger/1"}}});
    waitFor(done);
    lang().replaceAll({});

    QCOMPARE(errors, 1);
    QCOMPARE(m_notifier.errors.size(), 1);
    const RecordingNotifier::Toast &shown = m_notifier.errors[0];
    QCOMPARE((QStringList{shown.title, shown.message, shown.errorCode}), toast);
}

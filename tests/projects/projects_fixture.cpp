/*
 * Signs the program in as a company's manager through the shared sign-in fixture, waits for its
 * push channel, and catches every URL the program asks to open. Test data is written through a
 * separate TestClient that uses the company's token, so the program learns of each change by push,
 * as from another user. stored and storedRecord read the data back through the same kind of
 * connection. The free helpers wait for the delete dialog, collect the keys of named queries and
 * type into line edits. The destructor removes the URL handler and cancels debounced work before
 * the next test.
 */
#include "projects_fixture.h"

#include "push/push_hub.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/url_opener.h"
#include "shell/home/home.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include "top_level_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWebSocket>

#include <chrono>

using namespace std::chrono_literals;

DeleteConfirmDialog *openDeleteDialog()
{
    // Waits for a popup of this exact type and returns null when none appears.
    return waitForPopup<DeleteConfirmDialog>();
}

QStringList balanceQueries(const RequestRecorder &recorder)
{
    // Only "query.named" requests count, in the order they were sent; a request without
    // "query_key" adds an empty string.
    QStringList keys;
    for (const RecordedRequest &request : recorder.requests()) {
        if (request.action == "query.named")
            keys.append(request.data.value("query_key").toString());
    }
    return keys;
}

void typeText(QLineEdit *edit, const QString &text)
{
    // Focus first so the insert counts as the user's edit; end(false) moves the cursor to the end
    // without selecting, so the text is appended and replaces nothing.
    edit->setFocus();
    edit->end(false);
    edit->insert(text);
}

ProjectsFixture::ProjectsFixture(bool useProxy)
{
    // Empties the replaced texts so the pages show their own default texts, which the tests
    // compare.
    lang().replaceAll({});
    // Keeps the usual ping interval and sets the channel's other two timings to 100 ms and 400 ms,
    // short enough for the tests' waits.
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 400ms);
    if (useProxy)
        m_signIn.useProxy();
    // A failed sign-in or channel only warns, since the constructor cannot fail a test; the test's
    // own checks then fail.
    if (!m_signIn.signInAsManager())
        qWarning("the manager is not signed in");
    // Exactly one authenticated push connection for the company must exist before written records
    // can reach the program by push.
    if (!waitUntil([this] { return service().service().pushHub().authenticatedCount(domain()) == 1; }))
        qWarning("the push channel did not open");
    // The handler records each URL and reports it as opened, so nothing reaches the system.
    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

ProjectsFixture::~ProjectsFixture()
{
    // The handler captures `this`, so it must go before the fixture does.
    UrlOpener::setHandler({});
    // Debounced calls still pending could otherwise run after the fixture's objects are destroyed.
    appDebouncer().cancelAll();
}

QWidget *ProjectsFixture::host() const
{
    return m_signIn.home();
}

void ProjectsFixture::cutOffService()
{
    ::cutOffService();
}

void ProjectsFixture::dropPushChannel()
{
    // abort drops the socket without a closing handshake; nothing happens when the channel has no
    // socket.
    if (auto *socket = socketChannel().findChild<QWebSocket *>())
        socket->abort();
}

TestClient::Reply ProjectsFixture::run(const QString &action, const QJsonObject &data)
{
    TestClient client(service().url(), m_signIn.company().token);
    return client.run(action, data);
}

QJsonObject ProjectsFixture::write(const QString &collection, const QJsonObject &record,
                                   const QJsonObject &extra)
{
    // The extra members sit beside "collection" and "record", and an extra member of either name
    // is overwritten.
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    const TestClient::Reply reply = TestClient(service().url(), m_signIn.company().token).saveAsReader(data);
    // A refused write only warns; the caller still gets the reply's object.
    if (!reply.errorCode().isEmpty())
        qWarning("write refused: %s", reply.body.constData());
    return reply.object();
}

QJsonArray ProjectsFixture::stored(const QString &collection)
{
    TestClient client(service().url(), m_signIn.company().token);
    return client.listAll("collection.list", {{"collection", collection}});
}

QJsonObject ProjectsFixture::storedRecord(const QString &id)
{
    // The collection is the id's part before the first '/', e.g. "projects/42" reads "projects";
    // an unknown id gives an empty object.
    for (const QJsonValue &value : stored(id.section(u'/', 0, 0))) {
        if (value.toObject().value("_id").toString() == id)
            return value.toObject();
    }
    return {};
}

void ProjectsFixture::seed(const QJsonObject &record)
{
    service().seed(domain(), record);
}

std::shared_ptr<ProjectModel> ProjectsFixture::addProject(const QString &name, const QString &currency)
{
    const QJsonObject stored =
        write("projects", {{"name", name}, {"owner", "ahmet yılmaz"}, {"default_currency", currency}});
    return std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
}

QJsonObject ProjectsFixture::addPayment(const QString &projectId, double value, const QString &currency)
{
    // The account is written on the first payment and reused by every later one.
    if (m_accountId.isEmpty())
        m_accountId = write("accounts", {{"name", "kasa"}}).value("_id").toString();
    // The date goes in the request's extra members, beside the record and not inside it.
    return write("ledger",
                 {{"_from", projectId},
                  {"_to", m_accountId},
                  {"value", value},
                  {"currency", currency},
                  {"tags", QJsonArray{"payment"}},
                  {"description", "hakediş"}},
                 {{"date", QJsonArray{1765000000000.0}}});
}

/*
 * Builds the account-screen test environment around a signed-in manager and reads or writes the
 * service behind the program's back. The constructor resets the language table, shortens the push
 * channel's timings, routes the program through the recording proxy, signs in and waits for one
 * authenticated push connection. It then clears the recorder so each test sees only its own
 * requests. Writes and reads go through a separate `TestClient` with the company token, so they
 * reach the program only as pushes; `addAccountsAB` waits until they have arrived. The destructor
 * undoes frame holding and cancels pending debounced calls.
 */
#include "accounts_fixture.h"

#include "push/push_hub.h"
#include "records/account_model.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/home/home.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

AccountsFixture::AccountsFixture()
{
    // Starts from an empty language table, so a test that replaces it begins from the same state
    // as every other.
    lang().replaceAll({});
    // Keeps the default ping interval and passes 100 ms and 400 ms for the other two timings, so
    // waits on the push channel stay short.
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 400ms);
    m_signIn.useProxy();
    if (!m_signIn.signInAsManager())
        qWarning("the manager is not signed in");
    // Requires exactly one authenticated push connection for the company's domain; zero or a
    // second one both fail the check.
    if (!waitUntil([this] {
            return service().service().pushHub().authenticatedCount(m_signIn.company().domain) == 1;
        }))
        qWarning("the push channel did not open");
    // Drops the sign-in traffic, so `requests()` starts empty for the test.
    recorder().clear();
}

AccountsFixture::~AccountsFixture()
{
    // A test may leave frames held; turning holding off keeps a paused channel from reaching the
    // next fixture.
    socketChannel().holdFrames(false);
    appDebouncer().cancelAll();
}

QWidget *AccountsFixture::host() const
{
    return m_signIn.home();
}

QList<RecordedRequest> AccountsFixture::requests(const QString &action)
{
    QList<RecordedRequest> found;
    // Exact match on the action, in recorded order.
    for (const RecordedRequest &request : m_signIn.recorder().requests())
        if (request.action == action)
            found.append(request);
    return found;
}

QList<QJsonObject> AccountsFixture::loadVars(const QString &variable)
{
    QList<QJsonObject> found;
    for (const RecordedRequest &request : requests(QStringLiteral("collection.filter")))
        if (const QJsonObject vars = request.data.value("vars").toObject(); vars.contains(variable))
            found.append(vars);
    return found;
}

void AccountsFixture::cutOffService()
{
    ::cutOffService();
}

QJsonObject AccountsFixture::write(const QString &collection, const QJsonObject &record,
                                   const QJsonObject &extra)
{
    // `extra` is copied first, so "collection" and "record" overwrite any members of the same name
    // in it.
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    TestClient client(service().url(), m_signIn.company().token);
    const TestClient::Reply reply = client.saveAsReader(data);
    // A refusal is only logged; the caller still gets `reply.object()` of the error reply.
    if (!reply.errorCode().isEmpty())
        qWarning("write refused: %s", reply.body.constData());
    return reply.object();
}

QJsonObject AccountsFixture::storedRecord(const QString &id)
{
    TestClient client(service().url(), m_signIn.company().token);
    // The collection is the part of the id before the first '/' (e.g. "accounts/main" gives
    // "accounts"); the whole collection is listed and matched by "_id", with an empty object when
    // nothing matches.
    for (const QJsonValue &value :
         client.listAll("collection.list", {{"collection", id.section(u'/', 0, 0)}})) {
        if (value.toObject().value("_id").toString() == id)
            return value.toObject();
    }
    return {};
}

QJsonArray AccountsFixture::filtered(const QString &collection, const QString &query, const QJsonObject &vars)
{
    TestClient client(service().url(), m_signIn.company().token);
    return client.listAll("collection.filter",
                          {{"collection", collection}, {"query", query}, {"vars", vars}});
}

bool AccountsFixture::archiveLedger(const QStringList &ids)
{
    TestClient client(service().url(), m_signIn.company().token);
    // True exactly when the reply carries no error code.
    return client.run("ledger.archive", {{"ids", QJsonArray::fromStringList(ids)}}).errorCode().isEmpty();
}

void AccountsFixture::seed(const QJsonObject &record)
{
    service().seed(m_signIn.company().domain, record);
}

std::shared_ptr<AccountModel> AccountsFixture::listed(const QString &id)
{
    // Linear scan of the global account list, skipping null entries.
    for (const auto &account : accountsList().value())
        if (account && account->id == id)
            return account;
    return nullptr;
}

void AccountsFixture::addAccountsAB()
{
    // The main account gets a fixed "_id"; A and B take the ids the service assigns, read back
    // from the stored record.
    write("accounts",
          {{"_id", "accounts/main"}, {"system", true}, {"default_currency", "TRY"}, {"archived", false}});
    m_a = write("accounts", {{"name", "a kasası"}, {"archived", true}, {"created_at", 1000.0}})
              .value("_id")
              .toString();
    m_b = write("accounts", {{"name", "b bankası"}, {"default_currency", "USD"}, {"created_at", 2000.0}})
              .value("_id")
              .toString();
    // A 1200 USD payment out of B; "date" is passed in `extra` as a one-element array holding the
    // current time in milliseconds.
    write("ledger",
          {{"_from", m_b},
           {"_to", "accounts/other_expenses"},
           {"value", 1200.0},
           {"currency", "USD"},
           {"description", "kira"}},
          {{"date", QJsonArray{double(QDateTime::currentMSecsSinceEpoch())}}});
    // Ready only when the main account has no name, A (archived) is listed, and B's balance shows
    // the ledger write as USD -1200.
    const bool ready = waitUntil([this] {
        const auto main = listed("accounts/main");
        const auto b = listed(m_b);
        return main && !main->name && listed(m_a) && b && b->balance &&
               b->balance->getValueForCurrency("USD") == -1200.0;
    });
    if (!ready)
        qWarning("the accounts did not reach the program");
    // Drops the requests made while waiting, so tests count only their own.
    recorder().clear();
}

/*
 * Tests that CollectionService loads every list from a test service in one pass, and that any
 * failure leaves the program's global lists as they were. fetchAllListsAndWait runs fetchAllLists
 * with one callback that collects failure texts and another that counts successes, then waits on
 * the returned QFuture. The tests then read the global lists and m_notifier.errors. ledgerWindow
 * is checked on its own against zones with clock changes, and its bounds are reused to seed ledger
 * records at and beside its edges.
 */
#include "test_server_push.h"

#include "delaying_proxy.h"
#include "test_service.h"

#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"

#include "records/account_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/shift_template_model.h"
#include "server/collection_service.h"
#include "server/record_id_index.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QTest>

namespace {

// The text carries its own UTC offset, so the parsed instant is the same whatever the machine's
// zone.
QDateTime at(const char *isoWithOffset)
{
    return QDateTime::fromString(QString::fromLatin1(isoWithOffset), Qt::ISODate);
}

// Collects recordId of every record in list order, so comparing the result also checks the order.
template<typename Record> QStringList idsOf(const RecordList<Record> &list)
{
    QStringList ids;
    for (const auto &record : list.value())
        ids.append(recordId(*record));
    return ids;
}

struct LoadOutcome
{
    int successes = 0;
    QList<QStringList> failures;
};

// Spins the event loop for up to 10 s. qFatal stops the run rather than returning while the
// callbacks still hold references to the local outcome.
LoadOutcome fetchAllListsAndWait()
{
    LoadOutcome outcome;
    QObject context;
    QFuture<void> done = CollectionService().fetchAllLists(
        &context, [&](const QStringList &texts) { outcome.failures.append(texts); },
        [&] { ++outcome.successes; });
    if (!QTest::qWaitFor([&] { return done.isFinished(); }, 10000))
        qFatal("the list loads did not finish");
    return outcome;
}

} // namespace

void TestServerPush::ledgerWindow_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("hours");

    // The window covers the two days before today plus today, from local midnight to the local
    // midnight after today. Across a month's end or a year's end it is still 72 hours.
    QTest::newRow("first of the month")
        << "Europe/Istanbul" << QDate(2026, 3, 1) << at("2026-02-27T00:00:00+03:00")
        << at("2026-03-02T00:00:00+03:00") << 72;
    QTest::newRow("new year's eve") << "Europe/Istanbul" << QDate(2026, 12, 31)
                                    << at("2026-12-29T00:00:00+03:00") << at("2027-01-01T00:00:00+03:00")
                                    << 72;
    // A spring clock change inside the window loses an hour, giving 71 hours with different
    // offsets at the two ends. An autumn change adds an hour, giving 73.
    QTest::newRow("across the spring change")
        << "Europe/Berlin" << QDate(2026, 3, 30) << at("2026-03-28T00:00:00+01:00")
        << at("2026-03-31T00:00:00+02:00") << 71;
    QTest::newRow("across the autumn change")
        << "Europe/Berlin" << QDate(2026, 10, 26) << at("2026-10-24T00:00:00+02:00")
        << at("2026-10-27T00:00:00+01:00") << 73;
}

void TestServerPush::ledgerWindow()
{
    QFETCH(QString, zone);
    QFETCH(QDate, today);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, hours);

    // QTimeZone takes the zone id as a byte array, hence toLatin1.
    const auto window = CollectionService::ledgerWindow(today, QTimeZone(zone.toLatin1()));
    QCOMPARE(window.start, start.toMSecsSinceEpoch());
    QCOMPARE(window.end, end.toMSecsSinceEpoch());
    // Whole hours from the millisecond span, for example 72 × 3600000 ms gives 72.
    QCOMPARE((window.end - window.start) / 3600000, qint64(hours));
}

void TestServerPush::listLoadsFillEveryList()
{
    useService();
    // Pins the current time to the day the ledger window below is built for, so the seeded ledger
    // dates fall around that window.
    Clock::setNow(at("2026-06-10T15:00:00+03:00"));
    const QString domain = m_service->company().domain;
    const QString me = m_service->company().userId;
    // Each record gets its _id as given and its _key as the part after the slash, so
    // "accounts/old" gets "old".
    auto seed = [&](const QString &id, QJsonObject record) {
        record.insert("_id", id);
        record.insert("_key", id.section('/', 1));
        m_service->seed(domain, record);
    };
    // Accounts are expected newest created_at first, with the undated one last: new (300), then
    // old (100), then none.
    seed("accounts/old", {{"name", "Eski kasa"}, {"created_at", 100}});
    seed("accounts/new", {{"name", "Banka"}, {"created_at", 300}});
    seed("accounts/none", {{"name", "Tarihsiz"}});
    // Employees are also newest first: e2 (created 2) comes before e1 (created 1).
    seed("employees/e1", {{"name", "Ayşe"}, {"created_at", 1}});
    seed("employees/e2", {{"name", "Mehmet"}, {"created_at", 2}});
    seed("projects/p1", {{"name", "Köprü"}, {"created_at", 5}});
    seed("contractors/c1", {{"name", "Yapı Ltd"}, {"created_at", 5}});
    seed("project_contractors/pc1", {{"project_id", "projects/p1"}, {"contractor_id", "contractors/c1"}});
    seed("settings/company", {{"companyName", "Test İnşaat"}, {"logoUrl", "https://example.com/logo.png"}});
    seed("settings/other", {{"theme", "dark"}});
    // Only the shift_template owned by the signed-in user may become shiftTemplateItem. The other
    // user's record and the notes record must be ignored.
    seed("local_sync/mine", {{"type", "shift_template"}, {"owner", me}, {"list", QJsonArray{}}});
    seed("local_sync/theirs",
         {{"type", "shift_template"}, {"owner", "login/someone_else"}, {"list", QJsonArray{}}});
    seed("local_sync/notes", {{"type", "notes"}, {"owner", me}});
    const auto window = CollectionService::ledgerWindow(QDate(2026, 6, 10));
    // These records probe the ledger window's edges. The start and end - 1 are inside and the end
    // is outside. start - 1 and the archived record are excluded. The expected list is today
    // (created 20) before at_start (created 10).
    seed("ledger/at_start", {{"date", window.start}, {"value", 1}, {"created_at", 10}});
    seed("ledger/today", {{"date", window.end - 1}, {"value", 2}, {"created_at", 20}});
    seed("ledger/at_end", {{"date", window.end}, {"value", 3}, {"created_at", 30}});
    seed("ledger/before", {{"date", window.start - 1}, {"value", 4}, {"created_at", 40}});
    seed("ledger/archived", {{"date", window.start + 5}, {"value", 5}, {"archived", true}});

    const LoadOutcome outcome = fetchAllListsAndWait();
    QCOMPARE(outcome.failures, QList<QStringList>());
    QCOMPARE(outcome.successes, 1);
    QCOMPARE(idsOf(accountsList()), QStringList({"accounts/new", "accounts/old", "accounts/none"}));
    QCOMPARE(idsOf(employeeList()), QStringList({"employees/e2", "employees/e1"}));
    QCOMPARE(idsOf(projectList()), QStringList({"projects/p1"}));
    QCOMPARE(idsOf(contractorList()), QStringList({"contractors/c1"}));
    QCOMPARE(idsOf(projectContractorsList()), QStringList({"project_contractors/pc1"}));
    QCOMPARE(agendaList().size(), 0);
    QCOMPARE(idsOf(lastThreeDaysTalletList()), QStringList({"ledger/today", "ledger/at_start"}));
    // Both settings documents are kept.
    QCOMPARE(settingData().size(), 2);
    QCOMPARE(companyData().value("companyName"), QJsonValue("Test İnşaat"));
    QCOMPARE(shiftTemplateItem().value()->id, QStringLiteral("local_sync/mine"));
    QCOMPARE(m_notifier.errors.size(), 0);

    // A company without a company document or shift templates keeps the previous ones, and sees
    // none of the first company's records.
    const TestService::Company second = m_service->createCompany(QStringLiteral("İkinci İnşaat"));
    // Switches the session to the second company, which has no records seeded.
    setSessionToken(QString::fromLatin1(second.token));
    setCurrentUserId(second.userId);
    // Keeps the current template value so the test can check that the second load leaves that same
    // value in place.
    const auto templates = shiftTemplateItem().value();
    QCOMPARE(fetchAllListsAndWait().successes, 1);
    QCOMPARE(companyData().value("companyName"), QJsonValue("Test İnşaat"));
    QCOMPARE(shiftTemplateItem().value(), templates);
    QCOMPARE(accountsList().size(), 0);
    // Unlike the company data and the templates, the lists are replaced by the second company's
    // empty results.
    QCOMPARE(lastThreeDaysTalletList().size(), 0);
}

void TestServerPush::listLoadFailureChangesNothing_data()
{
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("texts");

    // Each refused collection's failure text is its name followed by a fixed phrase. The ledger
    // has its own text.
    QTest::newRow("contractors") << QStringList{"contractors"}
                                 << QStringList{"contractors verisi çekilemedi."};
    // The ledger's reply is held back, so its failure arrives last.
    QTest::newRow("accounts and ledger")
        << QStringList{"accounts", "ledger"}
        << QStringList{"accounts verisi çekilemedi.", "Ledger verisi çekilemedi."};
}

void TestServerPush::listLoadFailureChangesNothing()
{
    QFETCH(QStringList, refused);
    QFETCH(QStringList, texts);
    useService();
    recordRequests();
    m_proxy->delayAction("collection.filter", std::chrono::milliseconds(300));
    for (const QString &collection : refused) {
        CollectionPolicy policy;
        // A readScope that throws Forbidden makes the service refuse every read of that
        // collection.
        policy.readScope = [](RequestContext &) -> std::optional<Condition> {
            throw ServiceError(ErrorCode::Forbidden, QStringLiteral("refused"));
        };
        m_service->service().actions().setPolicy(collection, policy);
    }
    // These records are on the service but must not reach the lists, because a failure in any list
    // keeps every list as it was.
    m_service->seed(m_service->company().domain, {{"_id", "employees/e1"}, {"_key", "e1"}});
    m_service->seed(m_service->company().domain, {{"_id", "settings/company"}, {"companyName", "Yeni"}});
    const auto kept = std::make_shared<AccountModel>(AccountModel::fromJson({{"_id", "accounts/kept"}}));
    accountsList().replaceAll({kept});
    companyData().replaceAll({{"companyName", "Önceki"}});

    const LoadOutcome outcome = fetchAllListsAndWait();
    QCOMPARE(outcome.successes, 0);
    // All failure texts come in a single callback call, and no success is reported.
    QCOMPARE(outcome.failures, QList<QStringList>({texts}));
    QCOMPARE(accountsList().value(), QList<std::shared_ptr<AccountModel>>({kept}));
    QCOMPARE(employeeList().size(), 0);
    QCOMPARE(companyData().value("companyName"), QJsonValue("Önceki"));
    // One error notice for each refused collection.
    QCOMPARE(m_notifier.errors.size(), refused.size());
}

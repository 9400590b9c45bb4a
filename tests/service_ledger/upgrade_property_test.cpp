/*
 * Runs randomized rounds that check ledger balances while the ledger upgrade is running. Each
 * round seeds a company's ledger in one of three stored shapes. It then restarts the service over
 * that ledger and, at random moments of the upgrade, sends new, back-dated, far-future, archived
 * and replaced entries, and restarts. history builds the entries. unbuilt reads the stored totals
 * and stepsOf reads the captured log to tell how far the upgrade has got. run drives one round and
 * collects the mismatches. randomWritesDuringUpgrades repeats run over consecutive seeds, and each
 * round draws every random choice from one generator seeded with its seed.
 */
#include "upgrade_property_test.h"

#include "balance_check.h"
#include "earlier_ledger.h"
#include "ledger/ledger_upgrade.h"
#include "log_capture.h"
#include "service.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"
#include "unstamped_ledger.h"

#include <algorithm>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>
#include <tuple>

namespace UpgradeProperty {

// The only endpoints a round seeds, picks writes between and asks unbuilt about.
const QStringList Endpoints{"accounts/cash", "accounts/bank", "accounts/claims", "employees/e0",
                            "employees/e1"};

// run casts random.bounded(3) to this enum, so 0, 1 and 2 stand for these shapes in this order,
// and the printed summary shows that number.
enum class Stored { BalancesInEntries, Unstamped, LeftWrongByTheNextRelease };

// Milliseconds since the epoch of an hour in UTC; for example, dateOf(2024, 3, 1, 0) is midnight
// on 1 March 2024. Callers draw days from 1 to 28, which every month has.
qint64 dateOf(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The company's ledger: the claims account and the first employee with an entry in each of more
// months than a piece of the upgrade holds, and a few dozen entries among the others over a
// few years (the second employee's in one busy month).
QList<QJsonObject> history(QRandomGenerator &random)
{
    QList<QJsonObject> entries;
    // Keys are "h" plus the list size at the moment of adding, so they run h0, h1 and so on
    // without repeats. About one entry in six is in USD, one in twenty is archived, and created_at
    // lies under a second after date.
    const auto add = [&](const QString &from, const QString &to, qint64 date) {
        const QString key = QStringLiteral("h%1").arg(entries.size());
        entries.append({{"_id", "ledger/" + key},
                        {"_key", key},
                        {"_from", from},
                        {"_to", to},
                        {"value", random.bounded(1, 500)},
                        {"currency", random.bounded(6) == 0 ? "USD" : "TRY"},
                        {"date", date},
                        {"created_at", date + random.bounded(1000)},
                        {"tags", QJsonArray{"payment"}},
                        {"archived", random.bounded(20) == 0}});
    };
    // The first year is 1960 to 1999, and there are 260 to 329 months with one entry from e0 to
    // claims in each. Month index m falls in year firstYear + m/12, month m%12+1; for example, m =
    // 14 gives March of the second year after firstYear.
    const int firstYear = random.bounded(1960, 2000);
    const int months = random.bounded(260, 330);
    for (int month = 0; month < months; ++month)
        add("employees/e0", "accounts/claims",
            dateOf(firstYear + month / 12, month % 12 + 1, random.bounded(1, 29), random.bounded(24)));
    // 20 to 59 entries at noon in 2020 to 2025, each between two distinct endpoints.
    for (int i = random.bounded(20, 60); i > 0; --i) {
        const QString from = Endpoints.at(random.bounded(int(Endpoints.size())));
        QString to = from;
        // Redraws until the target differs, so no entry runs from an endpoint to itself.
        while (to == from)
            to = Endpoints.at(random.bounded(int(Endpoints.size())));
        add(from, to, dateOf(random.bounded(2020, 2026), random.bounded(1, 13), random.bounded(1, 29), 12));
    }
    // 0 to 89 entries from e1 to cash, all in March 2024; a draw of zero adds none.
    for (int i = random.bounded(0, 90); i > 0; --i)
        add("employees/e1", "accounts/cash", dateOf(2024, 3, random.bounded(1, 29), random.bounded(24)));
    return entries;
}

// The endpoints whose records carry no stamp of a build (none once the upgrade has built them all).
QStringList unbuilt(TestService &service, const QString &domain)
{
    // One transaction serves the reads of all five totals.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QStringList unbuilt;
    for (const QString &endpoint : Endpoints) {
        // A missing total record counts as unbuilt, because value_or gives an empty object whose
        // "build" is empty.
        const QJsonObject total =
            transaction->get({domain, "ledger_totals", endpoint}).value_or(QJsonObject());
        if (total.value("build").toString().isEmpty())
            unbuilt << endpoint;
    }
    return unbuilt;
}

// The company's steps of the upgrade logged so far.
int stepsOf(const LogCapture &log, const QString &domain)
{
    // Only lines that begin with this company's quoted domain are counted, so steps logged for
    // other companies are ignored.
    const QString company = QStringLiteral("company \"%1\" ").arg(domain);
    const QStringList lines = log.lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &line) {
        return line.startsWith(company) && line.contains(" step at endpoint ");
    }));
}

// One run: what it did, and what went wrong (empty when nothing did).
QStringList run(quint32 seed, QString *done)
{
    QRandomGenerator random(seed);
    // Drawn first, so the seed alone decides the stored shape.
    const Stored stored = Stored(random.bounded(3));
    // The capture is started before the service exists, so steps taken by the upgrade at start are
    // counted too.
    LogCapture log("corvana.ledger.upgrade");
    TestService service([](Config &c) { c.userRequestsPerMinute = 1000000; });
    QElapsedTimer waited;
    waited.start();
    // Waits for the service's pending store work to reach zero before seeding, but for no more
    // than 10 s.
    while (service.service().pendingStoreWork() != 0 && waited.elapsed() < 10000)
        QTest::qWait(5);
    const QString domain = service.company().domain;
    QList<QJsonObject> entries = history(random);
    if (stored == Stored::BalancesInEntries) {
        EarlierLedger::seedBalancesInEntries(service, domain, entries);
    } else {
        UnstampedLedger::seed(service, domain, entries);
        // The claims account as the next release's write left it during that release's upgrade.
        if (stored == Stored::LeftWrongByTheNextRelease)
            UnstampedLedger::damageAsTheNextReleaseLeftIt(service, domain, "accounts/claims");
    }
    // "accounts/cash" is looked up as collection "accounts", key "cash". A record is seeded only
    // when none exists, and each lookup uses a fresh transaction.
    for (const QString &endpoint : Endpoints) {
        if (!service.service().store().begin()->get(
                {domain, endpoint.section(u'/', 0, 0), endpoint.section(u'/', 1)}))
            service.seed(domain, {{"_id", endpoint}, {"name", endpoint}});
    }
    // Ids of entries that are not archived; archive and replace actions take their targets from
    // here.
    QStringList live;
    for (const QJsonObject &entry : std::as_const(entries)) {
        if (!entry["archived"].toBool())
            live << entry["_id"].toString();
    }

    QStringList wrong;
    QStringList steps;
    // The account left wrong answers right once it is built again (by the upgrade or a write);
    // everything else at every step.
    const auto check = [&](const QString &after) {
        // While claims is still unbuilt in the third shape, a check only logs the step with a note
        // and compares nothing.
        if (stored == Stored::LeftWrongByTheNextRelease &&
            unbuilt(service, domain).contains("accounts/claims")) {
            steps << after + QStringLiteral(" (claims not built yet)");
            return;
        }
        steps << after;
        for (const QString &mismatch : BalanceCheck::mismatches(service.service().store(), domain))
            wrong << after + QStringLiteral(": ") + mismatch;
    };
    // The restart starts the upgrade on the seeded data.
    service.restart();
    check(QStringLiteral("start"));
    TestClient client(service.url(), service.token());
    const auto idle = [&] { return service.service().ledgerUpgrade().idle(); };
    // One to six actions, stopping early as soon as anything is wrong.
    for (int actions = random.bounded(1, 7); actions > 0 && wrong.isEmpty(); --actions) {
        // A random moment of the upgrade: some steps on, or at once.
        const int until = stepsOf(log, domain) + random.bounded(12);
        waited.restart();
        while (stepsOf(log, domain) < until && !idle() && waited.elapsed() < 30000)
            QTest::qWait(1);
        // Kinds: 0 is a new entry in 2026, 1 is back-dated (1960 to 2025), 2 is far-future (2150
        // to 2199), 3 is archive, 4 is replace, 5 is restart. A 3 or 4 with no live ids falls
        // through to a write labelled back-dated.
        const int kind = random.bounded(6);
        const QString from = Endpoints.at(random.bounded(int(Endpoints.size())));
        QString to = from;
        while (to == from)
            to = Endpoints.at(random.bounded(int(Endpoints.size())));
        const qint64 date = kind == 0   ? dateOf(2026, random.bounded(1, 13), random.bounded(1, 29), 12)
                            : kind == 2 ? dateOf(random.bounded(2150, 2200), 6, 1, 0)
                                        : dateOf(random.bounded(1960, 2026), random.bounded(1, 13),
                                                 random.bounded(1, 29), random.bounded(24));
        const QJsonObject record{{"_from", from},
                                 {"_to", to},
                                 {"value", random.bounded(1, 900)},
                                 {"currency", random.bounded(4) == 0 ? "USD" : "TRY"},
                                 {"tags", QJsonArray{"payment"}}};
        QString action;
        TestClient::Reply reply;
        if (kind == 5) {
            action = QStringLiteral("restart");
            service.restart(); // on the same port; the company's token stays
            check(action);
            continue;
        }
        if ((kind == 3 || kind == 4) && !live.isEmpty()) {
            // takeAt removes the id, so no entry is archived or replaced twice.
            const QString id = live.takeAt(random.bounded(int(live.size())));
            action = QStringLiteral("%1 %2").arg(kind == 3 ? "archive" : "replace", id);
            reply = kind == 3 ? client.run("ledger.archive", {{"ids", QJsonArray{id}}})
                              : client.run("record.new", {{"collection", "ledger"},
                                                          {"record", record},
                                                          {"date", QJsonArray{date}},
                                                          {"replaces", QJsonArray{id}}});
        } else {
            action = QStringLiteral("%1 on %2")
                         .arg(kind == 2   ? "far-future"
                              : kind == 0 ? "new"
                                          : "back-dated")
                         .arg(QDateTime::fromMSecsSinceEpoch(date, Qt::UTC).date().toString(Qt::ISODate));
            reply = client.run("record.new",
                               {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{date}}});
        }
        // An error code or a status other than 200 counts as wrong, keeps the first 300 bytes of
        // the body and ends the actions.
        if (!reply.errorCode().isEmpty() || reply.status != 200) {
            wrong << action + QStringLiteral(" refused: ") + QString::fromUtf8(reply.body.left(300));
            break;
        }
        // The new entry of a write or a replacement becomes a target for later actions; an archive
        // adds nothing.
        if (kind != 3)
            live << reply.object()["_id"].toString();
        check(action);
    }
    waited.restart();
    // After the actions, waits up to 60 s for the upgrade to become idle.
    while (!idle() && waited.elapsed() < 60000)
        QTest::qWait(5);
    if (!idle())
        wrong << QStringLiteral("the upgrade did not end");
    check(QStringLiteral("end"));
    // At the end, every endpoint must carry a build stamp.
    const QStringList left = unbuilt(service, domain);
    if (!left.isEmpty())
        wrong << QStringLiteral("not built: ") + left.join(QStringLiteral(", "));
    *done = QStringLiteral("%1 stored, %2 upgrade steps; %3")
                .arg(int(stored))
                .arg(stepsOf(log, domain))
                .arg(steps.join(QStringLiteral(", ")));
    return wrong;
}

} // namespace UpgradeProperty

void UpgradePropertyTest::randomWritesDuringUpgrades()
{
    // By default there are 3 runs, seeded first, first+1 and so on; quint32 arithmetic wraps past
    // the maximum.
    const int runs = qEnvironmentVariableIsSet("CORVANA_UPGRADE_RUNS")
                         ? qEnvironmentVariableIntValue("CORVANA_UPGRADE_RUNS")
                         : 3;
    const quint32 first = qEnvironmentVariableIsSet("CORVANA_UPGRADE_SEED")
                              ? quint32(qEnvironmentVariable("CORVANA_UPGRADE_SEED").toULong())
                              : QRandomGenerator::global()->generate();
    for (int i = 0; i < runs; ++i) {
        const quint32 seed = first + quint32(i);
        QString done;
        const QStringList wrong = UpgradeProperty::run(seed, &done);
        qInfo().noquote()
            << QStringLiteral("upgrade run %1 of %2, seed %3: %4").arg(i + 1).arg(runs).arg(seed).arg(done);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("seed %1 (CORVANA_UPGRADE_SEED=%1 replays it): %2")
                                .arg(seed)
                                .arg(wrong.mid(0, 20).join(u'\n'))));
    }
}

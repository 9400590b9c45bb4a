#include "ledger/ledger_upgrade.h"

#include "ledger/ledger_collection.h"
#include "ledger/ledger_index.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "worker_stores.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>

Q_LOGGING_CATEGORY(lcLedgerUpgrade, "corvana.ledger.upgrade")

namespace {

using Group = RequestScheduler::Group;

// Where the format is stored: a private record beside the companies' (no company is named so).
const RecordAddress FormatAddress{QStringLiteral("_ledger"), QStringLiteral("format"),
                                  QStringLiteral("balances")};
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
// A step sums slices of dates for up to this long; a slice aims at a fraction of it.
constexpr qint64 StepMs = 50;
constexpr qint64 SliceMs = 20;
constexpr qint64 LongestSliceDays = qint64(1) << 20;

} // namespace

struct LedgerUpgrade::Work
{
    QString domain;
    bool atStart = false; // part of the start's upgrade: every endpoint of the company
    QSet<QString> only;   // otherwise the endpoints asked for
    bool listed = false;
    QList<LedgerEndpointSpan> todo; // the endpoints without records
    qsizetype next = 0;             // the first not summed whole yet
    // Sums read while the write count stood at `sequence` (none when `based` is false): of the
    // endpoints todo[done..next), ready to be stored, and of todo[next] up to `cursor`.
    bool based = false;
    qint64 sequence = 0;
    qsizetype done = 0;
    QList<QList<LedgerDaySum>> ready;
    bool summing = false;
    qint64 cursor = 0;
    qint64 sliceDays = 1;
    QList<LedgerDaySum> sums;
    qint64 entries = 0; // of the endpoints stored
    qint64 allEntries = 0;
    QElapsedTimer timer;
    QElapsedTimer lastLog;
};

LedgerUpgrade::LedgerUpgrade(Service &service) : m_service(service) {}

LedgerUpgrade::~LedgerUpgrade() = default;

int LedgerUpgrade::storedFormat(StoreTransaction &transaction)
{
    const std::optional<QJsonObject> stored = transaction.get(FormatAddress);
    return stored ? int(stored->value("version").toInteger(1)) : 1;
}

void LedgerUpgrade::storeFormat(StoreTransaction &transaction, int format)
{
    transaction.put(FormatAddress, {{"version", format}});
}

bool LedgerUpgrade::idle() const
{
    const std::lock_guard lock(m_mutex);
    return m_running == 0;
}

void LedgerUpgrade::start()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_running;
    }
    m_service.schedule(QStringLiteral("ledger-upgrade"), Group::Read, [this](WorkerStores &stores) {
        try {
            const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
            const int format = storedFormat(*transaction);
            if (format < Format) {
                const QStringList domains = transaction->domainsWith(LedgerCollection);
                // A new or empty store only has the format stored, quietly.
                if (domains.isEmpty())
                    storeFormatLater(false);
                else
                    qCInfo(lcLedgerUpgrade).noquote()
                        << QStringLiteral(
                               "ledger balance records of format %1 become format %2 in %3 companies")
                               .arg(format)
                               .arg(Format)
                               .arg(domains.size());
                {
                    const std::lock_guard lock(m_mutex);
                    m_startupLeft = int(domains.size());
                    for (const QString &domain : domains)
                        m_whole.insert(domain);
                }
                for (const QString &domain : domains) {
                    auto work = std::make_shared<Work>();
                    work->domain = domain;
                    work->atStart = true;
                    post(work);
                }
            }
        } catch (const std::exception &e) {
            qCWarning(lcLedgerUpgrade) << "the ledger's format could not be read:" << e.what();
        }
        const std::lock_guard lock(m_mutex);
        --m_running;
        return Step::done();
    });
}

void LedgerUpgrade::storeFormatLater(bool logged)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_running;
    }
    m_service.schedule(QStringLiteral("ledger-upgrade"), Group::Write, [this, logged](WorkerStores &stores) {
        try {
            const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
            storeFormat(*transaction, Format);
            transaction->commit();
            if (logged)
                qCInfo(lcLedgerUpgrade).noquote()
                    << QStringLiteral("ledger balance records are of format %1").arg(Format);
        } catch (const std::exception &e) {
            qCWarning(lcLedgerUpgrade) << "the ledger's format could not be stored:" << e.what();
        }
        const std::lock_guard lock(m_mutex);
        --m_running;
        return Step::done();
    });
}

void LedgerUpgrade::request(const QString &domain, const QStringList &endpoints)
{
    std::shared_ptr<Work> work;
    {
        const std::lock_guard lock(m_mutex);
        if (m_whole.contains(domain))
            return;
        QSet<QString> &asked = m_asked[domain];
        QSet<QString> fresh;
        for (const QString &endpoint : endpoints) {
            if (!asked.contains(endpoint))
                fresh.insert(endpoint);
        }
        if (fresh.isEmpty())
            return;
        asked.unite(fresh);
        if (const auto waiting = m_waiting.constFind(domain); waiting != m_waiting.constEnd()) {
            (*waiting)->only.unite(fresh);
            return;
        }
        work = std::make_shared<Work>();
        work->domain = domain;
        work->only = fresh;
        m_waiting.insert(domain, work);
    }
    post(work);
}

void LedgerUpgrade::post(const std::shared_ptr<Work> &work)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_running;
    }
    work->timer.start();
    work->lastLog.start();
    // In the company's lane: its requests wait for the upgrade, which reads what they would change.
    m_service.schedule(QStringLiteral("company/") + work->domain, Group::Write,
                       [this, work](WorkerStores &stores) { return step(*work, stores); });
}

LedgerUpgrade::Step LedgerUpgrade::step(Work &work, WorkerStores &stores)
{
    QElapsedTimer took;
    took.start();
    const char *kind = !work.listed ? "list" : !work.ready.isEmpty() ? "install" : "sum";
    const auto logged = qScopeGuard([&] {
        qCDebug(lcLedgerUpgrade) << "company" << work.domain << kind << "step at endpoint" << work.next
                                 << "took" << took.elapsed() << "ms";
    });
    try {
        if (!work.listed) {
            {
                const std::lock_guard lock(m_mutex);
                work.listed = true;
                if (m_waiting.value(work.domain).get() == &work)
                    m_waiting.remove(work.domain);
            }
            list(work, *stores.records().begin());
        } else if (!work.ready.isEmpty()) {
            install(work, stores);
        } else {
            sum(work, *stores.records().begin());
        }
    } catch (const DomainLock::Busy &) {
        return Step::again(Group::Write, std::chrono::milliseconds(5));
    } catch (const std::exception &e) {
        const QString endpoint = work.next < work.todo.size() ? work.todo.at(work.next).endpoint : QString();
        qCWarning(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: endpoints from %2 on could not be upgraded now: %3")
                   .arg(work.domain, endpoint, QString::fromUtf8(e.what()));
        // The next start tries them again.
        work.todo.clear();
    }
    if (work.done >= work.todo.size()) {
        finish(work);
        return Step::done();
    }
    return Step::again(Group::Write);
}

void LedgerUpgrade::list(Work &work, StoreTransaction &transaction)
{
    QSet<QString> only;
    {
        const std::lock_guard lock(m_mutex);
        only = work.only;
    }
    // Asked for by requests, which mostly build them themselves: nothing to do then.
    if (!work.atStart &&
        LedgerIndex(transaction, work.domain).unbuilt(QStringList(only.begin(), only.end())).isEmpty())
        return;
    QList<LedgerEndpointSpan> spans = transaction.ledgerEndpoints(work.domain);
    QStringList names;
    for (const LedgerEndpointSpan &span : std::as_const(spans)) {
        if (work.atStart || only.contains(span.endpoint))
            names << span.endpoint;
    }
    LedgerIndex index(transaction, work.domain);
    const QStringList unbuilt = index.unbuilt(names);
    const QSet<QString> wanted(unbuilt.begin(), unbuilt.end());
    for (const LedgerEndpointSpan &span : std::as_const(spans)) {
        if (wanted.contains(span.endpoint)) {
            work.todo.append(span);
            work.allEntries += span.entries;
        }
    }
    if (!work.todo.isEmpty()) {
        qCInfo(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: %2 endpoints with %3 entries to build")
                   .arg(work.domain)
                   .arg(work.todo.size())
                   .arg(work.allEntries);
    }
}

void LedgerUpgrade::sum(Work &work, StoreTransaction &transaction)
{
    QElapsedTimer step;
    step.start();
    if (!work.based) {
        work.sequence = LedgerIndex(transaction, work.domain).readSequence();
        work.based = true;
    }
    // Slices of dates that take about SliceMs each (a day of a busy account may hold thousands of
    // entries, a year of an employee's a few hundred), endpoint after endpoint, for about StepMs.
    while (work.next < work.todo.size() && step.elapsed() < StepMs) {
        const LedgerEndpointSpan &endpoint = work.todo.at(work.next);
        if (!work.summing) {
            work.cursor = endpoint.firstDate;
            work.sums.clear();
            work.summing = true;
        }
        while (work.cursor <= endpoint.lastDate && step.elapsed() < StepMs) {
            QElapsedTimer slice;
            slice.start();
            const qint64 to =
                work.cursor + std::min(work.sliceDays * DayMs, endpoint.lastDate - work.cursor + 1);
            work.sums += transaction.ledgerDaySums(work.domain, {endpoint.endpoint}, work.cursor, to);
            work.cursor = to;
            const qint64 took = slice.elapsed();
            if (took < SliceMs / 2 && work.sliceDays < LongestSliceDays)
                work.sliceDays *= 2;
            else if (took > SliceMs * 2 && work.sliceDays > 1)
                work.sliceDays /= 2;
        }
        if (work.cursor <= endpoint.lastDate)
            break;
        work.ready.append(std::exchange(work.sums, {}));
        work.summing = false;
        ++work.next;
    }
}

void LedgerUpgrade::install(Work &work, WorkerStores &stores)
{
    const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
    DomainLock::take(*transaction, work.domain);
    LedgerIndex index(*transaction, work.domain, m_service.config().maxRecordBytes);
    index.skipRangeChecks();
    // The endpoints summed whole, in one transaction.
    for (qsizetype i = 0; i < work.ready.size(); ++i) {
        if (index.install(work.todo.at(work.done + i).endpoint, work.ready.at(i), work.sequence) ==
            LedgerIndex::Install::Changed) {
            // Another instance wrote to the company meanwhile: summed again.
            work.next = work.done;
            work.ready.clear();
            work.summing = work.based = false;
            return;
        }
    }
    index.save();
    transaction->commit();
    // Its own write is the only one since: what is being summed still holds.
    work.sequence = index.sequence();
    for (qsizetype i = 0; i < work.ready.size(); ++i)
        work.entries += work.todo.at(work.done + i).entries;
    work.done += work.ready.size();
    work.ready.clear();
    if (work.lastLog.elapsed() >= 1000 && work.done < work.todo.size()) {
        work.lastLog.restart();
        qCInfo(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: %2 of %3 endpoints, %4 of %5 entries")
                   .arg(work.domain)
                   .arg(work.done)
                   .arg(work.todo.size())
                   .arg(work.entries)
                   .arg(work.allEntries);
    }
}

void LedgerUpgrade::finish(const Work &work)
{
    if (!work.todo.isEmpty()) {
        qCInfo(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: %2 endpoints with %3 entries built in %4 ms")
                   .arg(work.domain)
                   .arg(work.todo.size())
                   .arg(work.allEntries)
                   .arg(work.timer.elapsed());
    }
    bool last = false;
    {
        const std::lock_guard lock(m_mutex);
        if (work.atStart) {
            m_whole.remove(work.domain);
            last = --m_startupLeft == 0;
        } else {
            QSet<QString> &asked = m_asked[work.domain];
            asked.subtract(work.only);
            if (asked.isEmpty())
                m_asked.remove(work.domain);
        }
    }
    if (last)
        storeFormatLater(true);
    const std::lock_guard lock(m_mutex);
    --m_running;
}

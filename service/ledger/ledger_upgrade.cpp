#include "ledger/ledger_upgrade.h"

#include "ledger/ledger_collection.h"
#include "ledger/ledger_index.h"
#include "ledger/work_timer.h"
#include "protocol/service_error.h"
#include "random_key.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "worker_stores.h"

#include <algorithm>
#include <limits>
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
// Beside it, per company, the claim of the instance upgrading it: {"format", "instance", "beat"}, and
// "done" once it is.
const QString ClaimsCollection = QStringLiteral("upgrades");
// A step sums slices of dates for up to this long; a slice aims at a fraction of it, within bounds
// of entries on either side of the endpoint.
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
constexpr qint64 StepMs = 50;
constexpr qint64 SliceMs = 20;
constexpr int LeastSliceEntries = 64;
constexpr int MostSliceEntries = 1024;
// Endpoints listed per page (two seeks each).
constexpr int ListPage = 100;
// Months whose records one step writes: an endpoint summed into more months than this has the
// records of its whole months written as it goes, this many at a time.
constexpr qsizetype PieceMonths = 256;
// A claim is renewed at least this often, and taken over when it has not moved for LapseMs.
constexpr qint64 RenewMs = 2000;
constexpr qint64 LapseMs = 30000;
constexpr std::chrono::milliseconds ClaimPoll{250};
// While the database does not answer, a job tries again this often.
constexpr std::chrono::milliseconds AwayPoll{2000};

// A failure that the same work, tried again later, gets past: the database did not answer (or a
// wait ran out of time).
bool waitsForDatabase(const std::exception &e)
{
    const auto *error = dynamic_cast<const ServiceError *>(&e);
    return error && error->code() == ErrorCode::Busy;
}

RecordAddress claimAddress(const QString &domain)
{
    return {QStringLiteral("_ledger"), ClaimsCollection, domain};
}

} // namespace

// An endpoint summed (or being summed) by an upgrade.
struct Summed
{
    QList<LedgerDaySum> sums; // of the months whose records are not written yet
    // Of the months whose records are written (all before monthsFrom): one sum per month and
    // currency, for the totals.
    QList<LedgerDaySum> written;
    qint64 monthsFrom = std::numeric_limits<qint64>::min();
    qsizetype unwritten = 0; // months among the sums (about: one a slice ends in may count twice)
    QString build;           // the stamp of its records
    qint64 entries = 0;
};

struct LedgerUpgrade::Work
{
    QString domain;
    bool atStart = false; // part of the start's upgrade: every endpoint of the company
    QSet<QString> only;   // otherwise the endpoints asked for
    bool claimed = false;
    // Another instance's claim as last seen, and since when it has not moved.
    QString heldBy;
    qint64 heldBeat = -1;
    QElapsedTimer heldSince;
    qint64 beat = 0;
    QElapsedTimer lastBeat;
    bool listed = false;
    QString listedAfter; // the last endpoint listed (none before the first page)
    QStringList todo;    // the endpoints without records
    qsizetype next = 0;  // the first not summed whole yet
    bool failed = false;
    // Sums of the endpoints todo[done..next), ready to be stored, and of todo[next] up to `cursor`.
    // The company's writes meanwhile leave them right: a write that changes an endpoint's entries
    // builds it (LedgerIndex::install), and the upgrade leaves such an endpoint as that write built it.
    qsizetype done = 0;
    QList<Summed> ready;
    bool summing = false;
    qint64 cursor = 0;
    Summed current;
    int sliceEntries = LeastSliceEntries;
    qint64 entries = 0;    // live entries of the endpoints stored
    int built = 0;         // endpoints it stored
    int builtByWrites = 0; // endpoints listed that a write built before they were stored
    bool away = false;     // the database did not answer the last step
    QElapsedTimer timer;
    QElapsedTimer lastLog;

    // Back to claiming the company, as the job began (another instance took it over).
    void startOver()
    {
        claimed = listed = summing = false;
        heldBy.clear();
        heldBeat = -1;
        listedAfter.clear();
        todo.clear();
        next = done = 0;
        ready.clear();
        current = Summed();
        entries = 0;
        built = builtByWrites = 0;
    }

    // The months summed whose records are not written yet.
    qsizetype heldMonths() const
    {
        qsizetype months = current.unwritten;
        for (const Summed &summed : ready)
            months += summed.unwritten;
        return months;
    }
};

LedgerUpgrade::LedgerUpgrade(Service &service) : m_service(service), m_instance(RandomKey::make()) {}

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
            if (waitsForDatabase(e))
                return Step::again(Group::Read, AwayPoll);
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
            if (logged) {
                qCInfo(lcLedgerUpgrade).noquote()
                    << QStringLiteral("ledger balance records are of format %1").arg(Format);
                // The entries of the data upgraded may have been stored since the database last
                // made its statistics (a copy of the earlier release's database, just restored), and
                // plans made from those would walk whole companies for one endpoint's entries.
                try {
                    stores.records().refreshStatistics();
                } catch (const std::exception &e) {
                    qCWarning(lcLedgerUpgrade)
                        << "the database's statistics could not be refreshed:" << e.what();
                }
            }
        } catch (const std::exception &e) {
            if (waitsForDatabase(e))
                return Step::again(Group::Write, AwayPoll);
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
    // In the company's writes lane, taking turns with its writes: a write between two steps builds
    // the endpoints whose entries it changes, which the steps then leave as they are.
    m_service.schedule(QStringLiteral("company/") + work->domain, Group::Write,
                       [this, work](WorkerStores &stores) { return step(*work, stores); });
}

LedgerUpgrade::Step LedgerUpgrade::step(Work &work, WorkerStores &stores)
{
    const WorkTimer took;
    enum class Phase { Claim, List, Finish, Install, Sum };
    const Phase phase = work.atStart && !work.claimed && !work.listed                    ? Phase::Claim
                        : !work.listed                                                   ? Phase::List
                        : work.done >= work.todo.size()                                  ? Phase::Finish
                        : !work.ready.isEmpty() || work.current.unwritten >= PieceMonths ? Phase::Install
                                                                                         : Phase::Sum;
    static constexpr const char *Kinds[] = {"claim", "list", "finish", "install", "sum"};
    const auto logged = qScopeGuard([&] {
        qCDebug(lcLedgerUpgrade) << "company" << work.domain << Kinds[int(phase)] << "step at endpoint"
                                 << work.next << "took" << took.ownElapsed() << "ms of its own,"
                                 << took.elapsed() << "ms in all";
    });
    bool ended = false;
    try {
        switch (phase) {
        case Phase::Claim: {
            const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
            switch (claim(work, *transaction)) {
            case Claim::Waiting:
                return Step::aside(Group::Write, ClaimPoll);
            case Claim::Done:
                work.listed = true; // another instance built it
                break;
            case Claim::Ours:
                work.claimed = true;
                break;
            }
            break;
        }
        case Phase::List: {
            {
                const std::lock_guard lock(m_mutex);
                if (m_waiting.value(work.domain).get() == &work)
                    m_waiting.remove(work.domain);
            }
            list(work, *stores.records().begin());
            break;
        }
        case Phase::Finish: {
            // Marked done for the other instances; should another have taken the company over
            // meanwhile, this one waits for its mark instead (renew()).
            ended = true;
            if (work.claimed && !work.failed) {
                const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
                ended = renew(work, *transaction, true);
                if (ended)
                    transaction->commit();
            }
            break;
        }
        case Phase::Install:
            install(work, stores);
            break;
        case Phase::Sum:
            sum(work, stores);
            break;
        }
        if (std::exchange(work.away, false))
            qCInfo(lcLedgerUpgrade).noquote()
                << QStringLiteral("company %1: the database answers again; the upgrade goes on")
                       .arg(work.domain);
    } catch (const DomainLock::Busy &) {
        return Step::again(Group::Write, std::chrono::milliseconds(5));
    } catch (const std::exception &e) {
        // The database does not answer (a restart of its server): what the steps have stored stays,
        // and the job goes on from there once it answers. Each step changes the job only once its
        // transaction has committed, or with what it read (which stays right, see Work).
        if (waitsForDatabase(e)) {
            if (!std::exchange(work.away, true))
                qCWarning(lcLedgerUpgrade).noquote()
                    << QStringLiteral(
                           "company %1: the database does not answer; the upgrade goes on once it does")
                           .arg(work.domain);
            return Step::aside(Group::Write, AwayPoll);
        }
        const QString endpoint = work.next < work.todo.size() ? work.todo.at(work.next) : QString();
        qCWarning(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: endpoints from %2 on could not be upgraded now: %3")
                   .arg(work.domain, endpoint, QString::fromUtf8(e.what()));
        // The next start (or another instance, once this one's claim lapses) tries them again.
        work.listed = work.failed = ended = true;
        work.todo.clear();
        work.done = 0;
    }
    if (!ended)
        return Step::again(Group::Write);
    finish(work);
    return Step::done();
}

LedgerUpgrade::Claim LedgerUpgrade::claim(Work &work, StoreTransaction &transaction)
{
    // Only instances sharing a PostgreSQL database meet here; a SQLite file has one service.
    if (!transaction.postgres())
        return Claim::Ours;
    DomainLock::takeNamed(transaction, ClaimsCollection, work.domain);
    const QJsonObject held = transaction.get(claimAddress(work.domain)).value_or(QJsonObject());
    if (held.value("format").toInt() >= Format) {
        if (held.value("done").toBool())
            return Claim::Done;
        const QString by = held.value("instance").toString();
        const qint64 beat = held.value("beat").toInteger();
        if (by != m_instance) {
            if (by != work.heldBy || beat != work.heldBeat) {
                work.heldBy = by;
                work.heldBeat = beat;
                work.heldSince.start();
                return Claim::Waiting;
            }
            if (work.heldSince.elapsed() < LapseMs)
                return Claim::Waiting;
            qCInfo(lcLedgerUpgrade).noquote()
                << QStringLiteral("company %1: the upgrade another instance began has stopped; taken over")
                       .arg(work.domain);
        }
    }
    if (!renew(work, transaction, false))
        return Claim::Waiting;
    transaction.commit();
    return Claim::Ours;
}

bool LedgerUpgrade::renew(Work &work, StoreTransaction &transaction, bool done)
{
    if (!transaction.postgres())
        return true;
    DomainLock::takeNamed(transaction, ClaimsCollection, work.domain);
    if (work.claimed) {
        const QJsonObject held = transaction.get(claimAddress(work.domain)).value_or(QJsonObject());
        if (held.value("instance").toString() != m_instance) {
            // It builds what this one has not stored; this one waits for its mark (or its lapse).
            qCInfo(lcLedgerUpgrade).noquote()
                << QStringLiteral("company %1: another instance took the upgrade over").arg(work.domain);
            work.startOver();
            return false;
        }
    }
    QJsonObject claim{{"format", Format}, {"instance", m_instance}, {"beat", ++work.beat}};
    if (done)
        claim.insert("done", true);
    transaction.put(claimAddress(work.domain), claim);
    work.lastBeat.start();
    return true;
}

void LedgerUpgrade::list(Work &work, StoreTransaction &transaction)
{
    LedgerIndex index(transaction, work.domain);
    if (!work.atStart) {
        // Asked for by requests, which mostly build them themselves: those still without records.
        QSet<QString> only;
        {
            const std::lock_guard lock(m_mutex);
            only = work.only;
        }
        work.todo = index.unbuilt(QStringList(only.begin(), only.end()));
        work.listed = true;
        return;
    }
    QElapsedTimer step;
    step.start();
    while (!work.listed && step.elapsed() < StepMs) {
        const QStringList page = transaction.ledgerEndpoints(work.domain, work.listedAfter, ListPage);
        work.todo += index.unbuilt(page);
        work.listed = page.size() < ListPage;
        if (!page.isEmpty())
            work.listedAfter = page.last();
    }
    if (work.listed && !work.todo.isEmpty()) {
        qCInfo(lcLedgerUpgrade).noquote()
            << QStringLiteral("company %1: %2 endpoints to build").arg(work.domain).arg(work.todo.size());
    }
}

void LedgerUpgrade::sum(Work &work, WorkerStores &stores)
{
    QElapsedTimer step;
    step.start();
    const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
    LedgerIndex index(*transaction, work.domain);
    // Slices of dates that take about SliceMs each (a day of a busy account may hold thousands of
    // entries, a year of an employee's a few hundred), endpoint after endpoint, for about StepMs,
    // until about PieceMonths months are summed that the next step writes.
    constexpr qint64 Last = std::numeric_limits<qint64>::max();
    bool checked = false; // whether the endpoint being summed is still without records
    while (work.next < work.todo.size() && step.elapsed() < StepMs && work.heldMonths() < PieceMonths) {
        const QString &endpoint = work.todo.at(work.next);
        // One that a write has built meanwhile is left as that write built it: summing it on would
        // be work for nothing (install() would leave it too).
        if (!std::exchange(checked, true) && index.unbuilt({endpoint}).isEmpty()) {
            work.todo.removeAt(work.next);
            ++work.builtByWrites;
            work.current = Summed();
            work.summing = false;
            checked = false;
            continue;
        }
        if (!work.summing) {
            work.cursor = std::numeric_limits<qint64>::min();
            work.current = Summed();
            work.current.build = RandomKey::make();
            work.summing = true;
        }
        while (work.cursor < Last && step.elapsed() < StepMs && work.heldMonths() < PieceMonths) {
            QElapsedTimer slice;
            slice.start();
            const std::optional<qint64> end =
                transaction->ledgerSliceEnd(work.domain, endpoint, work.cursor, work.sliceEntries);
            const qint64 to = end && *end < Last ? std::max(*end, work.cursor + 1) : Last;
            const QList<LedgerDaySum> sums =
                transaction->ledgerDaySums(work.domain, {endpoint}, work.cursor, to);
            QSet<qint64> months;
            for (const LedgerDaySum &sum : sums) {
                work.current.entries += sum.entries;
                months.insert(LedgerIndex::monthOfDate(sum.day * DayMs));
            }
            work.current.sums += sums;
            work.current.unwritten += months.size();
            work.cursor = to;
            const qint64 took = slice.elapsed();
            if (took < SliceMs / 2 && work.sliceEntries < MostSliceEntries)
                work.sliceEntries *= 2;
            else if (took > SliceMs * 2 && work.sliceEntries > LeastSliceEntries)
                work.sliceEntries /= 2;
        }
        // Summed whole, and few enough months left to write with the endpoint's total.
        if (work.cursor < Last || work.current.unwritten >= PieceMonths)
            break;
        work.ready.append(std::exchange(work.current, Summed()));
        work.summing = false;
        ++work.next;
        checked = false;
    }
    // A long endpoint still renews the claim while it is summed.
    if (work.claimed && work.lastBeat.elapsed() >= RenewMs && renew(work, *transaction, false))
        transaction->commit();
}

void LedgerUpgrade::install(Work &work, WorkerStores &stores)
{
    const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
    DomainLock::take(*transaction, work.domain);
    LedgerIndex index(*transaction, work.domain, m_service.config().maxRecordBytes);
    index.skipRangeChecks();
    // The endpoints summed whole, in one transaction; one that a write has built meanwhile keeps
    // what that write built.
    qint64 entries = 0;
    int built = 0;
    for (qsizetype i = 0; i < work.ready.size(); ++i) {
        const Summed &summed = work.ready.at(i);
        if (index.install(work.todo.at(work.done + i), summed.written + summed.sums, summed.build,
                          summed.monthsFrom) == LedgerIndex::Install::Done) {
            entries += summed.entries;
            ++built;
        }
    }
    // Into records under its build's stamp, which nothing reads until it is installed; an endpoint
    // a write has built meanwhile is done (those records would overwrite its own). The job takes
    // what is written once it has committed.
    bool builtMeanwhile = false;
    Summed current = work.current;
    if (current.unwritten >= PieceMonths) {
        builtMeanwhile = index.unbuilt({work.todo.at(work.next)}).isEmpty();
        if (!builtMeanwhile)
            writePiece(work, current, index);
    }
    index.save();
    if (work.claimed && !renew(work, *transaction, false))
        return;
    transaction->commit();
    work.current = std::move(current);
    work.entries += entries;
    work.built += built;
    work.builtByWrites += int(work.ready.size()) - built;
    work.done += work.ready.size();
    work.ready.clear();
    if (builtMeanwhile) {
        work.current = Summed();
        work.summing = false;
        work.done = ++work.next;
        ++work.builtByWrites;
    }
    if (work.lastLog.elapsed() >= 1000 && work.done < work.todo.size()) {
        work.lastLog.restart();
        qCInfo(lcLedgerUpgrade).noquote() << QStringLiteral("company %1: %2 of %3 endpoints, %4 entries")
                                                 .arg(work.domain)
                                                 .arg(work.done)
                                                 .arg(work.todo.size())
                                                 .arg(work.entries);
    }
}

void LedgerUpgrade::writePiece(const Work &work, Summed &current, LedgerIndex &index)
{
    const auto monthOf = [](const LedgerDaySum &sum) { return LedgerIndex::monthOfDate(sum.day * DayMs); };
    // The months before the one the next slice starts in are whole: the earliest PieceMonths of them.
    const qint64 whole = work.cursor == std::numeric_limits<qint64>::max()
                             ? work.cursor
                             : LedgerIndex::monthOfDate(work.cursor);
    std::stable_sort(current.sums.begin(), current.sums.end(),
                     [](const LedgerDaySum &a, const LedgerDaySum &b) { return a.day < b.day; });
    qsizetype cut = 0;
    qsizetype months = 0;
    std::optional<qint64> last;
    for (; cut < current.sums.size(); ++cut) {
        const qint64 month = monthOf(current.sums.at(cut));
        if (month >= whole)
            break;
        if (month != last) {
            if (months == PieceMonths)
                break;
            ++months;
            last = month;
        }
    }
    const QList<LedgerDaySum> piece = current.sums.first(cut);
    current.sums.remove(0, cut);
    index.writeMonths(work.todo.at(work.next), piece, current.build);
    // What they add to the totals, one sum per month and currency.
    QHash<std::pair<qint64, QString>, qsizetype> at;
    for (const LedgerDaySum &sum : piece) {
        const std::pair key{monthOf(sum), sum.currency};
        const auto found = at.constFind(key);
        if (found != at.constEnd()) {
            current.written[*found].units += sum.units;
            continue;
        }
        at.insert(key, current.written.size());
        current.written.append({sum.endpoint, sum.day, sum.currency, sum.units, 0});
    }
    current.monthsFrom = current.sums.isEmpty() ? whole : monthOf(current.sums.first());
    current.unwritten = 0;
    last.reset();
    for (const LedgerDaySum &sum : std::as_const(current.sums)) {
        if (monthOf(sum) != last) {
            last = monthOf(sum);
            ++current.unwritten;
        }
    }
}

void LedgerUpgrade::finish(const Work &work)
{
    if (!work.todo.isEmpty() || work.builtByWrites > 0) {
        qCInfo(lcLedgerUpgrade).noquote()
            << QStringLiteral(
                   "company %1: %2 endpoints with %3 entries built in %4 ms; %5 more built by writes")
                   .arg(work.domain)
                   .arg(work.built)
                   .arg(work.entries)
                   .arg(work.timer.elapsed())
                   .arg(work.builtByWrites);
    }
    bool last = false;
    bool failed = false;
    {
        const std::lock_guard lock(m_mutex);
        if (work.atStart) {
            m_whole.remove(work.domain);
            failed = m_startupFailed = m_startupFailed || work.failed;
            last = --m_startupLeft == 0;
        } else {
            QSet<QString> &asked = m_asked[work.domain];
            asked.subtract(work.only);
            if (asked.isEmpty())
                m_asked.remove(work.domain);
        }
    }
    if (last && failed)
        qCWarning(lcLedgerUpgrade)
            << "the ledger's format stays as it was: the next start upgrades what is left";
    else if (last)
        storeFormatLater(true);
    const std::lock_guard lock(m_mutex);
    --m_running;
}

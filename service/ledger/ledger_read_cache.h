#pragma once

#include "ledger/ledger_index.h"

#include <memory>
#include <mutex>
#include <QHash>
#include <QString>

// The balance records that reads of a company's ledger have loaded (LedgerIndex::Records), kept
// for the reads after them. Every write that changes those records counts itself in the ledger's
// write count (LedgerIndex::sequence()), so records read at one count are those of any read at the
// same count, on any instance: a read that finds the count it reads kept here needs only what the
// reads before it did not load. Only requests that cannot write fill or use it (their count is
// committed). Holds one state per company, counted in the bytes it takes of the heap
// (LedgerIndex::weigh()): the least recently used dropped past a bound on them all, and a company's
// state that would take more than its share of that bound (a quarter) not kept, so that one
// company's reads leave the others room; shared by the worker threads.
class LedgerReadCache
{
public:
    // maxBytes: Config::ledgerReadCacheBytes.
    explicit LedgerReadCache(qint64 maxBytes) : m_maxBytes(maxBytes) {}
    // The most one company keeps: this share of the bound.
    static constexpr int CompanyShare = 4;

    // The records kept for the company at this count; none when it keeps another one.
    std::shared_ptr<const LedgerIndex::Records> find(const QString &domain, qint64 sequence);
    // Keeps these for the company, in place of those of an earlier count.
    void keep(const QString &domain, std::shared_ptr<const LedgerIndex::Records> records);
    // A write that moved the company's count from `from` to changed.sequence has committed, and
    // changed holds every balance record it changed: records kept at `from` become those of its
    // count with these in place of their earlier forms, and keep the balances answered before but
    // those the write moved (LedgerIndex::advanced()). Nothing when the records kept are of
    // another count.
    void advance(const QString &domain, qint64 from, const LedgerIndex::Records &changed);

    // The bytes kept, in all and for one company (for the tests and the benchmarks).
    qint64 bytes() const;
    qint64 bytesOf(const QString &domain) const;

private:
    struct Kept
    {
        std::shared_ptr<const LedgerIndex::Records> records;
        quint64 used = 0;
    };
    void drop(const QString &domain);

    const qint64 m_maxBytes;
    mutable std::mutex m_mutex;
    QHash<QString, Kept> m_kept; // by company
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
};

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
// committed). Holds one state per company, the least recently used dropped past a bound on the
// entries and records kept; shared by the worker threads.
class LedgerReadCache
{
public:
    // About 200 bytes each: some 60 MB at most.
    static constexpr qsizetype DefaultWeight = 300'000;
    explicit LedgerReadCache(qsizetype maxWeight = DefaultWeight) : m_maxWeight(maxWeight) {}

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

    // The weight kept (for the tests).
    qsizetype weight() const;

private:
    struct Kept
    {
        std::shared_ptr<const LedgerIndex::Records> records;
        quint64 used = 0;
    };
    void drop(const QString &domain);

    const qsizetype m_maxWeight;
    mutable std::mutex m_mutex;
    QHash<QString, Kept> m_kept; // by company
    qsizetype m_weight = 0;
    quint64 m_clock = 0;
};

/*
 * Keeps one ledger read state per company under a single mutex, with a use stamp for
 * least-recently-used eviction. find() and keep() take the lock; advance() combines them, so
 * find's stamp counts the state as used.
 */
#include "ledger/ledger_read_cache.h"

std::shared_ptr<const LedgerIndex::Records> LedgerReadCache::find(const QString &domain, qint64 sequence)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_kept.find(domain);
    // A state kept at another count is a miss; only a hit refreshes the use stamp.
    if (it == m_kept.end() || it->records->sequence != sequence)
        return nullptr;
    it->used = ++m_clock;
    return it->records;
}

void LedgerReadCache::keep(const QString &domain, std::shared_ptr<const LedgerIndex::Records> records)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_kept.constFind(domain);
    // A read that began before a later one kept its records has nothing newer to give.
    if (it != m_kept.constEnd() && it->records->sequence > records->sequence)
        return;
    drop(domain);
    // Too large a state still drops the old one: with a bound of 400 MB, anything over 100 MB is
    // not kept.
    if (records->bytes > m_maxBytes / CompanyShare)
        return;
    m_bytes += records->bytes;
    m_kept.insert(domain, {std::move(records), ++m_clock});
    while (m_bytes > m_maxBytes) {
        // The entry just kept has the newest stamp, so older companies are dropped first.
        auto oldest = m_kept.begin();
        for (auto i = m_kept.begin(); i != m_kept.end(); ++i) {
            if (i->used < oldest->used)
                oldest = i;
        }
        drop(oldest.key());
    }
}

void LedgerReadCache::advance(const QString &domain, qint64 from, const LedgerIndex::Records &changed)
{
    std::shared_ptr<const LedgerIndex::Records> kept = find(domain, from);
    if (!kept)
        return;
    // The lock is free between find and keep, so keep's count check turns this away if a newer
    // state arrived meanwhile.
    keep(domain, LedgerIndex::advanced(*kept, changed));
}

qint64 LedgerReadCache::bytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_bytes;
}

qint64 LedgerReadCache::bytesOf(const QString &domain) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_kept.constFind(domain);
    return it == m_kept.constEnd() ? 0 : it->records->bytes;
}

void LedgerReadCache::drop(const QString &domain)
{
    // Takes no lock; its callers already hold m_mutex.
    const auto it = m_kept.find(domain);
    if (it == m_kept.end())
        return;
    m_bytes -= it->records->bytes;
    m_kept.erase(it);
}

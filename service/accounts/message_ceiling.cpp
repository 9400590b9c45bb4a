#include "accounts/message_ceiling.h"

#include "tally_store.h"
#include "utils/clock.h"

MessageCeiling::MessageCeiling(const QString &scope, int limit, std::chrono::milliseconds window,
                               std::chrono::milliseconds beyondEvery)
    : m_all(scope + QStringLiteral("-all")), m_beyond(scope + QStringLiteral("-fresh")), m_limit(limit),
      m_window(window), m_beyondEvery(beyondEvery)
{}

bool MessageCeiling::admits(TallyStore &tallies, const QString &recipient) const
{
    const qint64 now = Clock::nowMs();
    return tallies.count(m_all, recipient, now, m_window).count <= m_limit ||
           tallies.count(m_beyond, recipient, now, m_beyondEvery).count <= 1;
}

#include "accounts/message_ceiling.h"

#include "accounts/account_input.h"
#include "tally_store.h"
#include "utils/clock.h"

MessageCeiling::MessageCeiling(const QString &scope, int limit, std::chrono::milliseconds window,
                               std::chrono::milliseconds freshAddressEvery)
    : m_all(scope + QStringLiteral("-all")), m_asked(scope + QStringLiteral("-asked")),
      m_fresh(scope + QStringLiteral("-fresh")), m_limit(limit), m_window(window),
      m_freshAddressEvery(freshAddressEvery)
{}

bool MessageCeiling::admits(TallyStore &tallies, const QString &recipient, const QString &address) const
{
    const qint64 now = Clock::nowMs();
    const QString pair = recipient + u' ' + address;
    const auto admitted = [&] {
        if (tallies.count(m_all, recipient, now, m_window).count <= m_limit)
            return true;
        // Over the ceiling only an address new to the recipient's messages and without wrong codes
        // lately is heard, one every m_freshAddressEvery. Being refused keeps an address new.
        return tallies.read(m_asked, pair, now).count == 0 &&
               AccountInput::wrongCodesOf(tallies, address) == 0 &&
               tallies.count(m_fresh, recipient, now, m_freshAddressEvery).count <= 1;
    }();
    if (admitted)
        tallies.count(m_asked, pair, now, m_window);
    return admitted;
}

#include "accounts/message_ceiling.h"

#include "accounts/code_guesses.h"
#include "tally_store.h"
#include "utils/clock.h"

MessageCeiling::MessageCeiling(const QString &scope, int limit, std::chrono::milliseconds window,
                               std::chrono::milliseconds freshAddressEvery)
    : m_all(scope + QStringLiteral("-all")), m_asked(scope + QStringLiteral("-asked")),
      m_fresh(scope + QStringLiteral("-fresh")), m_limit(limit), m_window(window),
      m_freshAddressEvery(freshAddressEvery)
{}

MessageCeiling::Verdict MessageCeiling::admits(TallyStore &tallies, const QString &recipient,
                                               const QString &address) const
{
    const qint64 now = Clock::nowMs();
    const QString pair = recipient + u' ' + address;
    // Over the ceiling only an address new to the recipient's messages and without wrong codes
    // lately is heard, one every m_freshAddressEvery. Being refused keeps an address new.
    const bool admitted = tallies.count(m_all, recipient, now, m_window).count <= m_limit;
    const bool isNew = admitted || (tallies.read(m_asked, pair, now).count == 0 &&
                                    CodeGuesses::wrongCodesOf(tallies, address, now) == 0);
    if (admitted || (isNew && tallies.count(m_fresh, recipient, now, m_freshAddressEvery).count <= 1)) {
        tallies.count(m_asked, pair, now, m_window);
        return Verdict::Admitted;
    }
    return isNew ? Verdict::HeldBackNewAddress : Verdict::HeldBack;
}

#pragma once

#include <chrono>
#include <QString>

class TallyStore;

// A ceiling on the messages sent to one recipient (an account's resets, a phone number's
// registration codes) from all client addresses together, which still lets the recipient's owner
// in: at most limit per window; beyond, one more every freshAddressEvery, for an address that has
// not been sent one of the recipient's messages within the window nor given a wrong code lately
// (its owner, most likely). So a stranger's burst keeps the owner from a new code for
// freshAddressEvery at most, and keeping it from them longer takes a new address each time. A
// refused request does not count as sent: an owner who tries again meanwhile stays new, and is told
// apart from the addresses that have had their share. The counts live in the TallyStore under
// scopes named after scope.
class MessageCeiling
{
public:
    MessageCeiling(const QString &scope, int limit, std::chrono::milliseconds window,
                   std::chrono::milliseconds freshAddressEvery);

    enum class Verdict {
        Admitted,
        HeldBackNewAddress, // refused, though address is new to the recipient (its owner, perhaps)
        HeldBack,
    };
    // Counts one message to recipient asked for from address, when it may be sent.
    Verdict admits(TallyStore &tallies, const QString &recipient, const QString &address) const;

private:
    QString m_all;   // the messages of a recipient from every address
    QString m_asked; // the addresses that were sent one of its messages, over the same window
    QString m_fresh; // the messages beyond the ceiling
    int m_limit;
    std::chrono::milliseconds m_window;
    std::chrono::milliseconds m_freshAddressEvery;
};

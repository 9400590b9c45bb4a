#pragma once

#include <chrono>
#include <QString>

class TallyStore;

// A ceiling on the messages sent to one recipient (an account's resets, a phone number's
// registration codes) from all client addresses together: at most limit per window, and beyond
// them one more every beyondEvery, whoever asks. A request it refuses is given a share of the code
// sent last instead, while one is pending (see OneTimeCode::share): every message reaches the
// recipient's owner, so a stranger who asks for all of them keeps the owner from nothing. The
// counts live in the TallyStore under scopes named after scope.
class MessageCeiling
{
public:
    MessageCeiling(const QString &scope, int limit, std::chrono::milliseconds window,
                   std::chrono::milliseconds beyondEvery);

    // Counts one message to recipient; false when it must not be sent.
    bool admits(TallyStore &tallies, const QString &recipient) const;

private:
    QString m_all;    // the requests for the recipient's messages, from every address
    QString m_beyond; // those beyond the ceiling
    int m_limit;
    std::chrono::milliseconds m_window;
    std::chrono::milliseconds m_beyondEvery;
};

#pragma once

#include "protocol/reply.h"
#include "store/record_store.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

// The answers of the writes that carried an id of their sender's (header "Idempotency-Key"), kept
// in the company's store with the write itself, in its transaction: a write sent again with the same
// id (its first answer was lost on the way) is answered as the first one was, and stores nothing
// more. Nobody reads them through the collection actions (the collection is not a known one).
// They are kept for a while (Config::sentWritesKept), far longer than a sender goes on sending a
// write again, and then removed by the service's housekeeping (Sweep).
namespace SentWrites {

// The answer stored for id, if the write was done.
std::optional<Reply> replay(StoreTransaction &tx, const QString &domain, const QByteArray &id);

// Keeps reply as the answer to the write with id, in the write's transaction.
void remember(StoreTransaction &tx, const QString &domain, const QByteArray &id, const Reply &reply);

// Removes up to limit of the company's answers kept before the instant `before` (ms since the
// epoch), the oldest first; answers how many. The answers are stored in the order of the times they
// were kept at, so it stops at the first one kept since. (Instances whose clocks differ a little
// leave one that came after a later one until that one goes too.)
int forget(StoreTransaction &tx, const QString &domain, qint64 before, int limit);

// One round of removing the answers kept before an instant, company by company, a batch at a time
// in a transaction of its own, so that a large backlog holds the writer a moment at a time.
class Sweep
{
public:
    // The answers a transaction removes at most.
    static constexpr int Batch = 500;
    // The companies a transaction looks at at most.
    static constexpr int CompaniesPerStep = 100;

    explicit Sweep(qint64 before) : m_before(before) {}
    // Removes the next batch; false once none is left.
    bool step(RecordStore &store);

private:
    qint64 m_before;
    std::optional<QStringList> m_domains; // the companies still to sweep, once listed
};

} // namespace SentWrites

#pragma once

#include "protocol/reply.h"
#include "store/record_store.h"

#include <optional>
#include <QByteArray>
#include <QString>

// The answers of the writes that carried an id of their sender's (header "Idempotency-Key"), kept
// in the company's store with the write itself, in its transaction: a write sent again with the same
// id (its first answer was lost on the way) is answered as the first one was, and stores nothing
// more. Nobody reads them through the collection actions (the collection is not a known one).
namespace SentWrites {

// The answer stored for id, if the write was done.
std::optional<Reply> replay(StoreTransaction &tx, const QString &domain, const QByteArray &id);

// Keeps reply as the answer to the write with id, in the write's transaction.
void remember(StoreTransaction &tx, const QString &domain, const QByteArray &id, const Reply &reply);

} // namespace SentWrites

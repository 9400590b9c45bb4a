/*
 * Serves the "record.new" action: writeRecord checks the data with collectionOf and the caller's
 * permission, takes the company's lock for collections that change balances, and hands the data to
 * the collection's own writer when one is registered. Otherwise RecordWriter::store writes the
 * record and the reply is presented from it and pushed. store picks the key, reads any stored
 * record for update, checks the revision with requireReplacement, then keeps owned members and
 * stamps metadata before putting it. The revision check must run before "_rev" is overwritten by a
 * fresh one.
 */
#include "store/record_writer.h"

#include "accounts/write_permissions.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "random_key.h"
#include "service.h"
#include "store/collections.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "utils/clock.h"

#include <QRegularExpression>

namespace {

QString keyFromId(const QString &collection, const QJsonValue &id)
{
    // A key is 1 to 128 letters, digits, "_" or "-": with collection "orders", "orders/a_1" gives
    // "a_1", while "orders/" (empty key) and "items/a_1" are refused.
    static const QRegularExpression keyPattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    const QString text = id.toString();
    const QString prefix = collection + u'/';
    if (!id.isString() || !text.startsWith(prefix))
        badRequest(QStringLiteral("\"_id\" must be %1/<key>").arg(collection));
    const QString key = text.mid(prefix.size());
    if (!keyPattern.match(key).hasMatch())
        badRequest(QStringLiteral("invalid key in \"_id\""));
    return key;
}

// The members the service owns come from the stored record; a balance the record type carries
// but the stored record lacks starts at zero; any other owned member is not taken from a client.
void keepOwnedMembers(const QString &collection, QJsonObject &record, const QJsonObject &stored)
{
    const QStringList balances = Collections::balanceMembers(collection);
    // Whatever the client sent for an owned member is replaced or dropped; on a new record stored
    // is empty, so balances start at zero and every other owned member is removed.
    for (const QString &member : Collections::ownedMembers()) {
        if (stored.contains(member))
            record.insert(member, stored.value(member));
        else if (balances.contains(member))
            record.insert(member, Collections::zeroAmounts());
        else
            record.remove(member);
    }
}

Reply writeRecord(RequestContext &ctx, const QJsonObject &data)
{
    const QString collection = RecordWriter::collectionOf(data);
    WritePermissions::requireRecordNew(ctx, collection);
    // The lock is taken before a writer is chosen, so a collection's own writer also runs under
    // it.
    if (Collections::changesBalances(collection))
        DomainLock::take(ctx.transaction(), ctx.domain());
    // A collection's own writer answers the whole request, pushing included.
    if (const ActionHandler *writer = ctx.service().actions().recordWriter(collection))
        return (*writer)(ctx, data);
    const QJsonObject stored = RecordWriter::store(ctx, collection, data.value("record").toObject());
    const QJsonObject reply = ctx.service().present(collection, stored);
    ctx.push(collection, stored);
    return reply;
}

} // namespace

namespace RecordWriter {

QString collectionOf(const QJsonObject &data)
{
    const QString collection = data.value("collection").toString();
    if (!Collections::isKnown(collection))
        badRequest(QStringLiteral("unknown collection"));
    if (!data.value("record").isObject())
        badRequest(QStringLiteral("\"record\" must be an object"));
    return collection;
}

QJsonObject store(RequestContext &ctx, const QString &collection, QJsonObject record)
{
    const bool hasId = record.contains("_id");
    const QString key = hasId ? keyFromId(collection, record.value("_id")) : RandomKey::make();
    const RecordAddress address{ctx.domain(), collection, key};
    // Only a client-named "_id" can be stored already; a random key skips the read.
    const std::optional<QJsonObject> stored = hasId ? ctx.transaction().getForUpdate(address) : std::nullopt;

    // Compares the "_rev" the client sent, before it is replaced further down.
    if (stored)
        requireReplacement(record, *stored);
    const qint64 now = Clock::nowMs();
    keepOwnedMembers(collection, record, stored.value_or(QJsonObject()));
    if (!stored) {
        // Who created a record and when is the service's word, never the client's.
        record.insert("created_at", now);
        record.insert("created_by", ctx.userId());
    }
    // Written in canonical form, so a record sent without "_id" gets one here.
    record.insert("_id", collection + u'/' + key);
    record.insert("_key", key);
    // Each write gets a fresh revision, so the next save must name this one.
    record.insert("_rev", RandomKey::make());
    record.insert("updated_at", now);
    record.insert("updated_by", ctx.userId());
    ctx.transaction().put(address, record);
    return record;
}

void requireRevision(const QJsonObject &sent, const QJsonObject &stored)
{
    const QJsonValue rev = sent.value("_rev");
    // Sent "a" against stored "b" conflicts; sent "a" against a stored record without "_rev"
    // conflicts too, since a missing value differs from any text; a missing, empty or non-text
    // "_rev" is let through.
    if (rev.isString() && !rev.toString().isEmpty() && rev != stored.value("_rev"))
        throw ServiceError(ErrorCode::Conflict, QStringLiteral("the record was changed since it was loaded"));
}

void requireReplacement(const QJsonObject &sent, const QJsonObject &stored)
{
    requireRevision(sent, stored);
    // Records stored without a revision (seeded, or kept from before revisions) are replaced as
    // sent: no "_rev" could name them.
    const auto revised = [](const QJsonObject &r) { return !r.value("_rev").toString().isEmpty(); };
    // Sent without "_rev" against stored without "_rev" replaces; sent without against stored with
    // conflicts; sent with one was settled by requireRevision.
    if (!revised(sent) && revised(stored))
        throw ServiceError(ErrorCode::Conflict,
                           QStringLiteral("a record with this \"_id\" is stored already"));
}

} // namespace RecordWriter

void registerRecordActions(ActionRegistry &registry)
{
    registry.addAction(QStringLiteral("record.new"), &writeRecord);
}

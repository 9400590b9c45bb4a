#pragma once

#include <QJsonObject>
#include <QString>

class ActionRegistry;
class RequestContext;

// "record.new" for collections without a writer of their own, and the generic store step that
// such writers can build on.
namespace RecordWriter {

// Creates (no "_id", or an "_id" not stored yet in the caller's company) or replaces (a stored
// "_id") one record of collection and answers the stored record. Stamps "_key", a new "_rev",
// "updated_at" and "updated_by" and, on a new record, "created_at" and "created_by" from the
// caller and the service's clock, whatever the client sent; keeps the members the service owns
// (balances, creation stamps) from the stored record. A replacement names the "_rev" it was loaded
// with and must find that revision stored (`requireRevision`); one without a "_rev" is a new
// record, answered "conflict" when its "_id" is stored with a "_rev" already. The stored record
// is read for update (StoreTransaction::getForUpdate), so that of two saves of one revision, on any
// instances, exactly one is stored and the other answered "conflict". Throws "bad_request" for a
// malformed record. Does not push.
QJsonObject store(RequestContext &ctx, const QString &collection, QJsonObject record);

// Throws "conflict" when `sent` names a "_rev" (a non-empty text) other than the stored record's:
// someone else has written the record since the writer loaded it. A write without a "_rev" is
// not checked here (see `store`). Only writes of users renew "_rev"; the balances the service keeps move
// without it, so a form is never refused for a booking made while it was open.
void requireRevision(const QJsonObject &sent, const QJsonObject &stored);
// requireRevision, and "conflict" as well for a write without a "_rev" (or with an empty one) of a
// record stored with one: the write of a new record, or of a copy loaded without its revision.
void requireReplacement(const QJsonObject &sent, const QJsonObject &stored);

// Checks "collection" and "record" of a "record.new" data object; throws "bad_request".
QString collectionOf(const QJsonObject &data);

} // namespace RecordWriter

void registerRecordActions(ActionRegistry &registry);

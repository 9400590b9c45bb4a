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
// (balances, creation stamps) from the stored record. Throws "bad_request" for a malformed
// record. Does not push.
QJsonObject store(RequestContext &ctx, const QString &collection, QJsonObject record);

// Checks "collection" and "record" of a "record.new" data object; throws "bad_request".
QString collectionOf(const QJsonObject &data);

} // namespace RecordWriter

void registerRecordActions(ActionRegistry &registry);

/*
 * Maps the record requests onto the server's calls. List reads go through PagedListRequest, each
 * with its action name and where the pages sit in the reply. Writes go through `runWrite`, which
 * reads the reply object and sends it to the success callback, the conflict callback or the
 * failure path. The RequestCall made at the start keeps the error callback and yields the future
 * each method returns.
 */
#include "server/collection_requests.h"

#include "server/paged_list_request.h"
#include "server/server.h"

namespace {

// Sends a write and accepts only a reply object without any "error" member; a "conflict" goes to
// `onConflict` when there is one.
QFuture<void> runWrite(QObject *context, const QString &action, const QJsonObject &data,
                       const std::shared_ptr<RequestCall> &call, ObjectCallback onSuccess,
                       ErrorCallback onConflict = {})
{
    server().run(context, action, data,
                 [call, onSuccess = std::move(onSuccess),
                  onConflict = std::move(onConflict)](const RunResult &result) {
                     call->guard([&] {
                         const std::optional<QJsonObject> reply = parseResponse(result);
                         // A reply that `parseResponse` cannot read fails the call without a
                         // message shown here.
                         if (!reply) {
                             call->fail();
                         } else if (reply->contains(QLatin1String("error"))) {
                             const QJsonValue error = reply->value(QLatin1String("error"));
                             // A conflict is diverted only when the caller gave `onConflict`;
                             // otherwise it is shown and fails like any other error.
                             if (onConflict && RequestReport::errorCode(error) == QLatin1String("conflict"))
                                 return onConflict();
                             RequestReport::showErrorReply(error);
                             call->fail();
                         } else {
                             onSuccess(*reply);
                         }
                     });
                 });
    return call->future();
}

} // namespace

QFuture<void> GetList::run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                           const QJsonObject &data) const
{
    // The same action as a filtered list, but with every member read as text.
    return PagedListRequest::runWithTextMembers(context, QStringLiteral("collection.list"), data,
                                                std::move(onError), std::move(onSuccess));
}

QFuture<void> FilterData::run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                              const QJsonObject &data) const
{
    // The filter's pages sit at the top level of the reply, while the named query's sit inside
    // "data".
    return PagedListRequest::run(context, QStringLiteral("collection.filter"), data,
                                 PagedListRequest::PageLocation::topLevel, std::move(onError),
                                 std::move(onSuccess));
}

QFuture<void> FilterData::runWithFirstPage(QObject *context, ErrorCallback onError,
                                           PagedListRequest::PagesCallback onSuccess,
                                           const QJsonObject &data) const
{
    return PagedListRequest::runWithFirstPage(context, QStringLiteral("collection.filter"), data,
                                              PagedListRequest::PageLocation::topLevel, std::move(onError),
                                              std::move(onSuccess));
}

QFuture<void> Query::run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                         const QJsonObject &data) const
{
    return PagedListRequest::run(context, QStringLiteral("query.named"), data,
                                 PagedListRequest::PageLocation::insideData, std::move(onError),
                                 std::move(onSuccess));
}

QJsonObject RecordData::withoutEmptyEntries(QJsonObject record)
{
    for (auto it = record.begin(); it != record.end();) {
        // Only top-level members are checked; false, 0 and nested objects stay. For
        // {"a":"","b":null,"c":0} the result is {"c":0}.
        if (it.value().isNull() || (it.value().isString() && it.value().toString().isEmpty()))
            it = record.erase(it);
        else
            ++it;
    }
    return record;
}

QFuture<void> RecordData::run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                              QJsonObject data, ErrorCallback onConflict) const
{
    auto call = RequestCall::start(std::move(onError));
    const QJsonValue recordValue = data.value(QLatin1String("record"));
    // A missing or non-object "record" is rejected before anything is sent.
    if (!recordValue.isObject()) {
        call->reject(QStringLiteral("kaydedilecek \"record\" nesnesi yok"));
        return call->future();
    }
    // Only "record" is trimmed; the other members of `data` are sent as given.
    data.insert(QLatin1String("record"), withoutEmptyEntries(recordValue.toObject()));
    return runWrite(context, QStringLiteral("record.new"), data, call, std::move(onSuccess),
                    std::move(onConflict));
}

QFuture<void> LedgerArchive::run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                                 const QJsonObject &data) const
{
    // Archiving passes no conflict callback, so every error reply is shown and fails the call.
    return runWrite(context, QStringLiteral("ledger.archive"), data, RequestCall::start(std::move(onError)),
                    std::move(onSuccess));
}

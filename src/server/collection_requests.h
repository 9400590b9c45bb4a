#pragma once

#include "server/paged_list_request.h"
#include "server/request_call.h"

#include <QFuture>
#include <QJsonObject>

class QObject;

// The record requests. Each takes its caller's context (the request ends silently when the context
// is destroyed first), an error callback, a success callback and the request's data, and returns a
// completion that finishes once one of the callbacks has run. Failures are shown to the user here.

// Every record of a collection: data {"collection"}, every member a text.
class GetList
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                      const QJsonObject &data) const;
};

// The records of a collection that match a condition: data {"collection", "query", "vars"}.
class FilterData
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                      const QJsonObject &data) const;
    // The same, with the members of the first page but its records (a ledger page's "ledger_seq").
    QFuture<void> runWithFirstPage(QObject *context, ErrorCallback onError,
                                   PagedListRequest::PagesCallback onSuccess, const QJsonObject &data) const;
};

// The records of a query kept on the service: data {"query_key", "vars"}.
class Query
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                      const QJsonObject &data) const;
};

// Stores one record: data {"collection", "record", …}. Top-level members of "record" that are null or
// the empty text are not sent. `onSuccess` receives the stored record. With `onConflict`, a refusal
// for a stale "_rev" ("conflict") goes there, with no toast, instead of to `onError`.
class RecordData
{
public:
    // The record as it is sent: without its null members and its empty texts.
    static QJsonObject withoutEmptyEntries(QJsonObject record);

    QFuture<void> run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess, QJsonObject data,
                      ErrorCallback onConflict = {}) const;
};

// Archives ledger records: data {"ids"}.
class LedgerArchive
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                      const QJsonObject &data) const;
};

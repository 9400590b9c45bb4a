#pragma once

#include "server/request_call.h"

#include <QFuture>
#include <QJsonObject>

class QObject;

// The cursor paging of the list requests: the first action, then "cursor.next" with the cursor of
// each page while its "hasMore" is true. The records of all pages reach `onSuccess` in page order;
// "not_found" on any page means an empty list.
namespace PagedListRequest {

enum class PageLocation {
    topLevel,   // the page members are the reply's own
    insideData, // the page members sit inside the reply's "data" (named queries)
};

QFuture<void> run(QObject *context, const QString &firstAction, const QJsonObject &data,
                  PageLocation location, ErrorCallback onError, ListCallback onSuccess);

// The same, after checking that every member of `data` is a text.
QFuture<void> runWithTextMembers(QObject *context, const QString &firstAction, const QJsonObject &data,
                                 ErrorCallback onError, ListCallback onSuccess);

} // namespace PagedListRequest

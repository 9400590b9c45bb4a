#pragma once

#include "server/request_call.h"

#include <QFuture>
#include <QJsonObject>

#include <functional>

class QObject;

// The cursor paging of the list requests: the first action, then "cursor.next" with the cursor of
// each page while its "hasMore" is true. The records of all pages reach `onSuccess` in page order;
// "not_found" on any page means an empty list.
namespace PagedListRequest {

// The records of all pages, and the members of the first page but its records (what a page tells of
// the read beside them, such as the ledger's "ledger_seq").
using PagesCallback = std::function<void(const QJsonArray &records, const QJsonObject &firstPage)>;

enum class PageLocation {
    topLevel,   // the page members are the reply's own
    insideData, // the page members sit inside the reply's "data" (named queries)
};

QFuture<void> run(QObject *context, const QString &firstAction, const QJsonObject &data,
                  PageLocation location, ErrorCallback onError, ListCallback onSuccess);
// The same, with the first page's members.
QFuture<void> runWithFirstPage(QObject *context, const QString &firstAction, const QJsonObject &data,
                               PageLocation location, ErrorCallback onError, PagesCallback onSuccess);

// The same, after checking that every member of `data` is a text.
QFuture<void> runWithTextMembers(QObject *context, const QString &firstAction, const QJsonObject &data,
                                 ErrorCallback onError, ListCallback onSuccess);

} // namespace PagedListRequest

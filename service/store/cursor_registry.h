#pragma once

#include "protocol/principal.h"
#include "protocol/reply.h"

#include <chrono>
#include <memory>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>

class PageSource;
class RequestContext;

// Pages of list answers ({"result", "hasMore", "id"}) and the cursors that continue them with
// "cursor.next". A cursor is a random text bound to the company and user that opened it; it
// ends with its last page, after being left idle, or when its user opens more than MaxPerUser
// (the least recently used one goes).
class CursorRegistry
{
public:
    // Each cursor keeps what its pages are read from, so a user may hold only this many at once.
    static constexpr qsizetype MaxPerUser = 32;

    explicit CursorRegistry(std::chrono::milliseconds idle) : m_idle(idle) {}

    // The first page of source; when more follow, a cursor keeps the source for the next ones.
    // inData wraps this page and every following one in {"data": …}.
    Reply firstPage(RequestContext &ctx, std::shared_ptr<PageSource> source, int pageSize, bool inData);
    // The page after cursor id. Throws ServiceError "cursor_expired" for an unknown, expired or
    // foreign cursor; inside {"data": …} too when the cursor's pages travel there.
    Reply nextPage(RequestContext &ctx, const QString &id);

    void dropExpired();
    qsizetype size() const { return m_cursors.size(); }

private:
    struct Cursor
    {
        Principal owner;
        std::shared_ptr<PageSource> source;
        int pageSize = 0;
        QDeadlineTimer expiry;
    };

    Reply page(RequestContext &ctx, const QString &id, Cursor cursor);
    // Drops owner's least recently used cursor when owner holds MaxPerUser.
    void makeRoom(const Principal &owner);

    std::chrono::milliseconds m_idle;
    QHash<QString, Cursor> m_cursors;
};

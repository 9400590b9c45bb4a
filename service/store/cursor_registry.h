#pragma once

#include "protocol/reply.h"
#include "store/cursor_shelf.h"

#include <chrono>
#include <memory>

class PageSource;
class RequestContext;

// Pages of list answers ({"result", "hasMore", "id"}) and the cursors that continue them with
// "cursor.next". A cursor is a random text bound to the company and user that opened it; it
// ends with its last page, after being left idle, or when its user opens more than MaxPerUser
// (the least recently used one goes). A cursor keeps where its list stands, not its records, and
// at most maxBytes of it (a list's condition can be long). The cursors wait on a shelf that decides which
// processes may continue them, reached through the request's thread (RequestContext::cursorShelf()).
class CursorRegistry
{
public:
    // Each cursor keeps what its pages are read from, so a user may hold only this many at once.
    static constexpr qsizetype MaxPerUser = 32;

    // shelf: the event loop's way to the cursors, for size().
    CursorRegistry(std::chrono::milliseconds idle, qint64 maxBytes, CursorShelf &shelf)
        : m_idle(idle), m_maxBytes(maxBytes), m_shelf(shelf)
    {}

    // The first page of source; when more follow, a cursor keeps the source for the next ones.
    // inData wraps this page and every following one in {"data": …}.
    Reply firstPage(RequestContext &ctx, std::shared_ptr<PageSource> source, int pageSize, bool inData);
    // The page after cursor id. Throws ServiceError "cursor_expired" for an unknown, expired or
    // foreign cursor; inside {"data": …} too when the cursor's pages travel there.
    Reply nextPage(RequestContext &ctx, const QString &id);

    static void dropExpired(CursorShelf &shelf);
    qsizetype size() const { return m_shelf.size(); }
    // What the cursors in this process's memory keep together (CursorShelf::bytes()).
    qint64 bytes() const { return m_shelf.bytes(); }

private:
    Reply page(RequestContext &ctx, const QString &id, CursorShelf::Cursor cursor);

    std::chrono::milliseconds m_idle;
    qint64 m_maxBytes;
    CursorShelf &m_shelf;
};

/*
 * Keeps list cursors between pages. firstPage files a new cursor under a random key for the
 * caller, and nextPage takes back the caller's own cursor. page reads the next slice from the
 * cursor's PageSource and stores the cursor again, with a fresh idle deadline, only while records
 * remain. Expired cursors are dropped at the start of each call.
 */
#include "cursor_registry.h"

#include "page_source.h"
#include "random_key.h"
#include "request_context.h"
#include "service_error.h"

#include <QJsonArray>

Reply CursorRegistry::firstPage(RequestContext &ctx, std::shared_ptr<PageSource> source, int pageSize,
                                bool inData)
{
    dropExpired();
    return page(ctx, RandomKey::make(), {ctx.principal(), std::move(source), pageSize, inData, {}});
}

Reply CursorRegistry::nextPage(RequestContext &ctx, const QString &id)
{
    dropExpired();
    const auto it = m_cursors.constFind(id);
    // A cursor of another company or user is answered just like a missing one, as expired.
    if (it == m_cursors.constEnd() || it->owner.domain != ctx.domain() || it->owner.user != ctx.userId())
        throw ServiceError(ErrorCode::CursorExpired, QStringLiteral("the list has expired; load it again"));
    // take removes the cursor, so a cursor that has given its last page is gone for good.
    Cursor cursor = m_cursors.take(id);
    return page(ctx, id, std::move(cursor));
}

void CursorRegistry::dropExpired()
{
    m_cursors.removeIf([](const auto &entry) { return entry.value().expiry.hasExpired(); });
}

Reply CursorRegistry::page(RequestContext &ctx, const QString &id, Cursor cursor)
{
    bool hasMore = false;
    const QList<QByteArray> records = cursor.source->next(ctx, cursor.pageSize, hasMore);
    const bool inData = cursor.inData;
    if (hasMore) {
        // Each page served restarts the idle time; a list left unread for m_idle expires.
        cursor.expiry = QDeadlineTimer(m_idle);
        m_cursors.insert(id, std::move(cursor));
    }
    // Written out by hand to pass the records' JSON text on as it is; the cursor id is
    // URL-safe Base64, which needs no escaping inside quotes.
    QByteArray page = "{\"result\":[" + records.join(',') + "],\"hasMore\":" + (hasMore ? "true" : "false") +
                      ",\"id\":\"" + (hasMore ? id.toLatin1() : QByteArray()) + "\"}";
    // When inData is set, the same page is wrapped in a "data" member.
    return Reply::jsonText(inData ? "{\"data\":" + page + '}' : page);
}

#include "store/cursor_registry.h"

#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "random_key.h"
#include "store/domain_lock.h"
#include "store/page_source.h"
#include "utils/clock.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Starts the id of a cursor whose pages travel inside {"data": …}, so that even after the cursor
// is gone its errors are answered where the client reads its pages. Not a Base64 character.
constexpr QLatin1Char InDataMark('.');

bool isInData(const QString &id)
{
    return id.startsWith(InDataMark);
}

} // namespace

Reply CursorRegistry::firstPage(RequestContext &ctx, std::shared_ptr<PageSource> source, int pageSize,
                                bool inData)
{
    const QString id = inData ? InDataMark + RandomKey::make() : RandomKey::make();
    // Refused before any work: the pages after the first could not be kept.
    if (source->footprint() > m_maxBytes) {
        ServiceError tooLarge(ErrorCode::BadQuery, QStringLiteral("the list's condition is too large"));
        throw inData ? tooLarge.inData() : tooLarge;
    }
    return page(ctx, id, {ctx.principal(), std::move(source), pageSize});
}

Reply CursorRegistry::nextPage(RequestContext &ctx, const QString &id)
{
    std::optional<CursorShelf::Cursor> cursor = ctx.cursorShelf().take(id, ctx.principal(), Clock::nowMs());
    if (!cursor) {
        ServiceError expired(ErrorCode::CursorExpired, QStringLiteral("the list has expired; load it again"));
        throw isInData(id) ? expired.inData() : expired;
    }
    // A page whose wait for the company's lock would deadlock runs again a moment later (see
    // DomainLock), before its source has moved on: the cursor waits on the shelf for it.
    CursorShelf::Cursor kept = *cursor;
    try {
        return page(ctx, id, std::move(*cursor));
    } catch (const DomainLock::Busy &) {
        ctx.cursorShelf().put(id, std::move(kept), Clock::nowMs() + m_idle.count(), MaxPerUser);
        throw;
    }
}

void CursorRegistry::dropExpired(CursorShelf &shelf)
{
    shelf.dropExpired(Clock::nowMs());
}

Reply CursorRegistry::page(RequestContext &ctx, const QString &id, CursorShelf::Cursor cursor)
{
    bool hasMore = false;
    const QList<QByteArray> records = cursor.source->next(ctx, cursor.pageSize, hasMore);
    const QJsonObject members = cursor.source->pageMembers();
    if (hasMore)
        ctx.cursorShelf().put(id, std::move(cursor), Clock::nowMs() + m_idle.count(), MaxPerUser);
    // Written out by hand to pass the records' JSON text on as it is; the cursor id is
    // URL-safe Base64 after an optional mark, which needs no escaping inside quotes.
    QByteArray page = "{\"result\":[" + records.join(',') + "],\"hasMore\":" + (hasMore ? "true" : "false") +
                      ",\"id\":\"" + (hasMore ? id.toLatin1() : QByteArray()) + '"';
    if (!members.isEmpty())
        page += ',' + QJsonDocument(members).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    page += '}';
    return Reply::jsonText(isInData(id) ? "{\"data\":" + page + '}' : page);
}

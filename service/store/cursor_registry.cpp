#include "store/cursor_registry.h"

#include "store/page_source.h"
#include "random_key.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"

#include <QJsonArray>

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
    dropExpired();
    const QString id = inData ? InDataMark + RandomKey::make() : RandomKey::make();
    return page(ctx, id, {ctx.principal(), std::move(source), pageSize, {}});
}

Reply CursorRegistry::nextPage(RequestContext &ctx, const QString &id)
{
    dropExpired();
    const auto it = m_cursors.constFind(id);
    if (it == m_cursors.constEnd() || it->owner.domain != ctx.domain() || it->owner.user != ctx.userId() ||
        it->owner.session != ctx.principal().session) {
        ServiceError expired(ErrorCode::CursorExpired, QStringLiteral("the list has expired; load it again"));
        throw isInData(id) ? expired.inData() : expired;
    }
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
    if (hasMore) {
        makeRoom(cursor.owner);
        cursor.expiry = QDeadlineTimer(m_idle);
        m_cursors.insert(id, std::move(cursor));
    }
    // Written out by hand to pass the records' JSON text on as it is; the cursor id is
    // URL-safe Base64 after an optional mark, which needs no escaping inside quotes.
    QByteArray page = "{\"result\":[" + records.join(',') + "],\"hasMore\":" + (hasMore ? "true" : "false") +
                      ",\"id\":\"" + (hasMore ? id.toLatin1() : QByteArray()) + "\"}";
    return Reply::jsonText(isInData(id) ? "{\"data\":" + page + '}' : page);
}

void CursorRegistry::makeRoom(const Principal &owner)
{
    qsizetype held = 0;
    auto oldest = m_cursors.end();
    for (auto it = m_cursors.begin(); it != m_cursors.end(); ++it) {
        if (it->owner.domain != owner.domain || it->owner.user != owner.user)
            continue;
        ++held;
        if (oldest == m_cursors.end() || it->expiry < oldest->expiry)
            oldest = it;
    }
    if (held >= MaxPerUser)
        m_cursors.erase(oldest);
}

/*
 * Two page sources that each answer up to `limit` records per next() and set hasMore.
 * QueryPageSource reads a store selection after a sequence cursor and presents each record.
 * ListPageSource walks a list in memory by offset.
 */
#include "page_source.h"

#include "record_store.h"
#include "request_context.h"
#include "service.h"

QueryPageSource::QueryPageSource(QString collection, std::optional<Condition> condition)
    : m_collection(std::move(collection)), m_condition(std::move(condition))
{}

QJsonArray QueryPageSource::next(RequestContext &ctx, int limit, bool &hasMore)
{
    // A missing condition selects without filtering. m_afterSeq resumes after the last record
    // returned, so each call continues where the previous one stopped.
    const RecordSlice slice = ctx.transaction().select(
        ctx.domain(), m_collection, m_condition ? &*m_condition : nullptr, m_afterSeq, limit);
    QJsonArray records;
    for (const StoredRecord &record : slice.records)
        records.append(ctx.service().present(m_collection, record.document));
    // An empty slice leaves the cursor where it was.
    if (!slice.records.isEmpty())
        m_afterSeq = slice.records.last().seq;
    hasMore = slice.hasMore;
    return records;
}

QJsonArray ListPageSource::next(RequestContext &, int limit, bool &hasMore)
{
    QJsonArray slice;
    // With 5 records and a limit of 2, the calls answer records 0-1, then 2-3, then 4, and hasMore
    // is false on the third call.
    for (; m_offset < m_records.size() && slice.size() < limit; ++m_offset)
        slice.append(m_records.at(m_offset));
    hasMore = m_offset < m_records.size();
    return slice;
}

#include "store/page_source.h"

#include "store/record_store.h"
#include "protocol/request_context.h"
#include "service.h"

#include <QJsonDocument>

namespace {

QByteArray jsonText(const QJsonObject &record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

} // namespace

QueryPageSource::QueryPageSource(QString collection, std::optional<Condition> condition)
    : m_collection(std::move(collection)), m_condition(std::move(condition))
{}

QList<QByteArray> QueryPageSource::next(RequestContext &ctx, int limit, bool &hasMore)
{
    const RecordSlice slice = ctx.transaction().select(
        ctx.domain(), m_collection, m_condition ? &*m_condition : nullptr, m_afterSeq, limit);
    const bool presented = ctx.service().actions().policy(m_collection) != nullptr;
    QList<QByteArray> records;
    records.reserve(slice.records.size());
    for (const StoredRecord &record : slice.records) {
        records.append(presented ? jsonText(ctx.service().present(m_collection, record.document))
                                 : record.json);
    }
    if (!slice.records.isEmpty())
        m_afterSeq = slice.records.last().seq;
    hasMore = slice.hasMore;
    return records;
}

QList<QByteArray> ListPageSource::next(RequestContext &, int limit, bool &hasMore)
{
    QList<QByteArray> slice;
    for (; m_offset < m_records.size() && slice.size() < limit; ++m_offset)
        slice.append(jsonText(m_records.at(m_offset).toObject()));
    hasMore = m_offset < m_records.size();
    return slice;
}

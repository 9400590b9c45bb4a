#include "store/page_source.h"

#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/condition_json.h"
#include "store/record_store.h"

#include <algorithm>
#include <QJsonDocument>

namespace {

QByteArray jsonText(const QJsonObject &record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// PageSource::footprint() of a source whose kept form is this many bytes of JSON text.
qint64 footprintOf(qint64 keptTextBytes)
{
    constexpr qint64 Itself = 512;
    return Itself + 2 * keptTextBytes;
}

// Whether the completed record may be written as its stored text with the members sets after it:
// the text is a non-empty object that holds none of them.
bool canSplice(const StoredRecord &record, const QStringList &sets)
{
    if (sets.isEmpty() || record.document.isEmpty() || !record.json.endsWith('}'))
        return false;
    return std::none_of(sets.begin(), sets.end(),
                        [&](const QString &member) { return record.document.contains(member); });
}

// The stored text with those of the members sets that completed holds written after it.
QByteArray splice(const QByteArray &stored, const QJsonObject &completed, const QStringList &sets)
{
    QJsonObject added;
    for (const QString &member : sets) {
        if (const QJsonValue value = completed.value(member); !value.isUndefined())
            added.insert(member, value);
    }
    if (added.isEmpty())
        return stored;
    const QByteArray members = jsonText(added);
    // "{…}" + ",\"a\":1}": the stored text without its closing brace, the members without their
    // opening one.
    QByteArray text;
    text.reserve(stored.size() + members.size());
    text.append(stored.constData(), stored.size() - 1).append(',');
    text.append(members.constData() + 1, members.size() - 1);
    return text;
}

} // namespace

std::shared_ptr<PageSource> PageSource::load(const QJsonObject &saved)
{
    if (saved.value("list").isArray())
        return std::make_shared<ListPageSource>(saved.value("list").toArray());
    const QString collection = saved.value("collection").toString();
    const QJsonValue after = saved.value("after");
    if (collection.isEmpty() || !after.isDouble())
        throw ServiceError(ErrorCode::Internal, QStringLiteral("a kept list cannot be read back"));
    std::optional<Condition> condition;
    if (saved.value("condition").isObject())
        condition = ConditionJson::load(saved.value("condition").toObject());
    return std::make_shared<QueryPageSource>(collection, std::move(condition), after.toInteger());
}

QueryPageSource::QueryPageSource(QString collection, std::optional<Condition> condition, qint64 afterSeq)
    : m_collection(std::move(collection)), m_condition(std::move(condition)), m_afterSeq(afterSeq)
{
    m_footprint = footprintOf(
        m_collection.size() +
        (m_condition ? QJsonDocument(ConditionJson::save(*m_condition)).toJson(QJsonDocument::Compact).size()
                     : 0));
}

QJsonObject QueryPageSource::save() const
{
    QJsonObject saved{{"collection", m_collection}, {"after", m_afterSeq}};
    if (m_condition)
        saved.insert("condition", ConditionJson::save(*m_condition));
    return saved;
}

QList<QByteArray> QueryPageSource::next(RequestContext &ctx, int limit, bool &hasMore)
{
    RecordSlice slice = ctx.transaction().select(ctx.domain(), m_collection,
                                                 m_condition ? &*m_condition : nullptr, m_afterSeq, limit);
    QList<QByteArray> records;
    records.reserve(slice.records.size());
    const CollectionPolicy *policy = ctx.service().actions().policy(m_collection);
    const bool presented = policy && policy->present;
    if (const ReadCompletion *complete = ctx.service().actions().readCompletion(m_collection)) {
        // A record that holds none of the members the completion sets gets them written after
        // its stored text; any other is written anew.
        const QStringList sets =
            presented ? QStringList() : ctx.service().actions().readCompletionSets(m_collection);
        QList<bool> spliced;
        spliced.reserve(slice.records.size());
        QList<QJsonObject> documents;
        documents.reserve(slice.records.size());
        for (StoredRecord &record : slice.records) {
            spliced.append(canSplice(record, sets));
            // Moved, so that the completion changes the only copy rather than copying it first.
            documents.append(std::move(record.document));
        }
        (*complete)(ctx, documents);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            records.append(spliced.at(i) ? splice(slice.records.at(i).json, documents.at(i), sets)
                                         : jsonText(ctx.service().present(m_collection, documents.at(i))));
        }
    } else {
        for (const StoredRecord &record : slice.records) {
            records.append(presented ? jsonText(ctx.service().present(m_collection, record.document))
                                     : record.json);
        }
    }
    // Only once the page is whole: a completion that cannot take the company's lock runs the page
    // again from where it began (CursorRegistry::nextPage).
    if (!slice.records.isEmpty())
        m_afterSeq = slice.records.last().seq;
    hasMore = slice.hasMore;
    return records;
}

ListPageSource::ListPageSource(QJsonArray records)
    : m_records(std::move(records)),
      m_footprint(footprintOf(QJsonDocument(m_records).toJson(QJsonDocument::Compact).size()))
{}

QList<QByteArray> ListPageSource::next(RequestContext &, int limit, bool &hasMore)
{
    QList<QByteArray> slice;
    for (; m_offset < m_records.size() && slice.size() < limit; ++m_offset)
        slice.append(jsonText(m_records.at(m_offset).toObject()));
    hasMore = m_offset < m_records.size();
    return slice;
}

QJsonObject ListPageSource::save() const
{
    // Only what is still to come.
    QJsonArray rest;
    for (qsizetype i = m_offset; i < m_records.size(); ++i)
        rest.append(m_records.at(i));
    return {{"list", rest}};
}

#include "store/page_source.h"

#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/condition_json.h"
#include "store/record_store.h"

#include <algorithm>
#include <cmath>
#include <QCborValue>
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

// A value as QJsonDocument writes it (compact).
QByteArray valueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        const QCborValue number = QCborValue::fromJsonValue(value);
        if (number.isInteger())
            return QByteArray::number(number.toInteger());
        const double d = number.toDouble();
        return std::isfinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : "null";
    }
    case QJsonValue::String:
    case QJsonValue::Array:
    case QJsonValue::Object:
    case QJsonValue::Undefined:
        break;
    }
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.sliced(1, list.size() - 2);
}

// Writes the members that a read completion sets (ActionRegistry::readCompletionSets()) after the
// stored text of a record that holds none of them, instead of writing the completed record anew.
class Splice
{
public:
    explicit Splice(const QStringList &sets) : m_sets(sets)
    {
        for (const QString &member : sets)
            m_names.append(valueText(member) + ':');
    }

    // Whether the record, once completed, may be written so: its stored text is a non-empty
    // object that holds none of the members.
    bool fits(const StoredRecord &record) const
    {
        if (m_sets.isEmpty() || record.document.isEmpty() || !record.json.endsWith('}'))
            return false;
        return std::none_of(m_sets.begin(), m_sets.end(),
                            [&](const QString &member) { return record.document.contains(member); });
    }

    // The stored text with those of the members that completed holds written after it.
    QByteArray text(const QByteArray &stored, const QJsonObject &completed) const
    {
        QByteArray text;
        text.reserve(stored.size() + 32 * m_sets.size());
        text.append(stored.constData(), stored.size() - 1);
        for (qsizetype i = 0; i < m_sets.size(); ++i) {
            const QJsonValue value = completed.value(m_sets.at(i));
            if (!value.isUndefined())
                text.append(',').append(m_names.at(i)).append(valueText(value));
        }
        return text.append('}');
    }

private:
    QStringList m_sets;
    QList<QByteArray> m_names; // each "\"member\":"
};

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
        const Splice splice(presented ? QStringList()
                                      : ctx.service().actions().readCompletionSets(m_collection));
        QList<bool> spliced;
        spliced.reserve(slice.records.size());
        QList<QJsonObject> documents;
        documents.reserve(slice.records.size());
        for (StoredRecord &record : slice.records) {
            spliced.append(splice.fits(record));
            // Moved, so that the completion changes the only copy rather than copying it first.
            documents.append(std::move(record.document));
        }
        m_pageMembers = (*complete)(ctx, documents);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            records.append(spliced.at(i) ? splice.text(slice.records.at(i).json, documents.at(i))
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

#pragma once

#include "store/condition.h"

#include <memory>
#include <optional>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class RequestContext;

// Something a list answer is paged from: each call hands out the next records.
class PageSource
{
public:
    virtual ~PageSource() = default;
    // The JSON text of up to limit further records; hasMore tells whether any remain after them.
    virtual QList<QByteArray> next(RequestContext &ctx, int limit, bool &hasMore) = 0;
    // The members the page next() read carries beside "result", "hasMore" and "id".
    virtual QJsonObject pageMembers() const { return {}; }

    // Where the source stands, as JSON, for another process to continue from (see load()).
    virtual QJsonObject save() const = 0;
    // About the bytes of memory it keeps between pages (twice its kept form's JSON text, and a
    // little for itself), which a cursor's and the instance's bounds count (CursorRegistry).
    virtual qint64 footprint() const = 0;
    // The source save() wrote; throws ServiceError "internal" for anything else.
    static std::shared_ptr<PageSource> load(const QJsonObject &saved);
};

// The records of one collection of the caller's company that match a bound condition (all of
// them without one), in insertion order. Continues after the last record it handed out, so
// records written between pages neither repeat nor shift the pages.
class QueryPageSource : public PageSource
{
public:
    QueryPageSource(QString collection, std::optional<Condition> condition, qint64 afterSeq = 0);
    QList<QByteArray> next(RequestContext &ctx, int limit, bool &hasMore) override;
    QJsonObject pageMembers() const override { return m_pageMembers; }
    QJsonObject save() const override;
    qint64 footprint() const override { return m_footprint; }

private:
    QString m_collection;
    std::optional<Condition> m_condition;
    qint64 m_afterSeq = 0;
    qint64 m_footprint = 0;
    QJsonObject m_pageMembers;
};

// A list computed at once, handed out in slices: for short lists only (named queries of a record
// or two), as it keeps them whole until its last page. A long list pages from the store instead.
class ListPageSource : public PageSource
{
public:
    explicit ListPageSource(QJsonArray records);
    QList<QByteArray> next(RequestContext &ctx, int limit, bool &hasMore) override;
    QJsonObject save() const override;
    qint64 footprint() const override { return m_footprint; }

private:
    QJsonArray m_records;
    qsizetype m_offset = 0;
    qint64 m_footprint = 0;
};

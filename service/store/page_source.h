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

    // Where the source stands, as JSON, for another process to continue from (see load()).
    virtual QJsonObject save() const = 0;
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
    QJsonObject save() const override;

private:
    QString m_collection;
    std::optional<Condition> m_condition;
    qint64 m_afterSeq = 0;
};

// A list computed at once (named queries), handed out in slices.
class ListPageSource : public PageSource
{
public:
    explicit ListPageSource(QJsonArray records) : m_records(std::move(records)) {}
    QList<QByteArray> next(RequestContext &ctx, int limit, bool &hasMore) override;
    QJsonObject save() const override;

private:
    QJsonArray m_records;
    qsizetype m_offset = 0;
};

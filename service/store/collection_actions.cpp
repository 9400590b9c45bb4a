/*
 * Handles the read actions on collections: listing, filtering with a query text, paging onward and
 * running named queries. list and filter check the collection, build an optional condition, join
 * it with the collection's read scope and hand a QueryPageSource to the service's cursors for the
 * first page. cursor.next resumes paging by its id, and a named query's handler builds its own
 * page source.
 */
#include "store/collection_actions.h"

#include "protocol/action_registry.h"
#include "store/collections.h"
#include "store/page_source.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"

namespace {

QString queriedCollection(const QJsonObject &data)
{
    const QString collection = data.value("collection").toString();
    // Rejects any name outside the fixed list, including a missing member, which reads as an empty
    // text.
    if (!Collections::isKnown(collection))
        throw ServiceError(ErrorCode::BadQuery, QStringLiteral("unknown collection"));
    return collection;
}

// The caller's condition (if any) joined with the collection's read scope.
std::optional<Condition> scoped(RequestContext &ctx, const QString &collection,
                                std::optional<Condition> condition)
{
    const CollectionPolicy *policy = ctx.service().actions().policy(collection);
    // A collection without a policy or without a read scope is read unrestricted. Otherwise the
    // scope is ANDed with the caller's condition, so the caller can only narrow what the scope
    // allows.
    std::optional<Condition> scope = policy && policy->readScope ? policy->readScope(ctx) : std::nullopt;
    if (!scope)
        return condition;
    if (!condition)
        return scope;
    return Condition::allOf({*condition, *scope});
}

Reply firstPage(RequestContext &ctx, const QString &collection, std::optional<Condition> condition)
{
    auto source =
        std::make_shared<QueryPageSource>(collection, scoped(ctx, collection, std::move(condition)));
    return ctx.service().cursors().firstPage(ctx, std::move(source), ctx.service().config().pageSize, false);
}

Reply listCollection(RequestContext &ctx, const QJsonObject &data)
{
    return firstPage(ctx, queriedCollection(data), std::nullopt);
}

Reply filterCollection(RequestContext &ctx, const QJsonObject &data)
{
    const QString collection = queriedCollection(data);
    const QJsonValue query = data.value("query");
    const QJsonValue vars = data.value("vars");
    if (!query.isString())
        throw ServiceError(ErrorCode::BadQuery, QStringLiteral("\"query\" must be a text"));
    // A missing or null vars reads as an empty object, so any @variable in the query then fails as
    // undeclared when bound.
    if (!vars.isUndefined() && !vars.isNull() && !vars.isObject())
        throw ServiceError(ErrorCode::BadQuery, QStringLiteral("\"vars\" must be an object"));
    // Parsing and binding both throw bad_query before any page source exists.
    return firstPage(ctx, collection, Condition::parse(query.toString()).bound(vars.toObject()));
}

Reply nextPage(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonValue id = data.value("id");
    if (!id.isString())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"id\" must be a text"));
    return ctx.service().cursors().nextPage(ctx, id.toString());
}

Reply runNamedQuery(RequestContext &ctx, const QJsonObject &data)
{
    const PagedQueryHandler *query = ctx.service().actions().namedQuery(data.value("query_key").toString());
    if (!query)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("unknown named query"));
    const QJsonValue vars = data.value("vars");
    if (!vars.isUndefined() && !vars.isNull() && !vars.isObject())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"vars\" must be an object"));
    // The handler's source is used as given; no read scope is joined in this function.
    std::shared_ptr<PageSource> source = (*query)(ctx, vars.toObject());
    return ctx.service().cursors().firstPage(ctx, std::move(source), ctx.service().config().pageSize, true);
}

} // namespace

void registerCollectionActions(ActionRegistry &registry)
{
    registry.addAction(QStringLiteral("collection.list"), &listCollection, Access::Token, ReplyShape::Plain,
                       Effect::Reads);
    registry.addAction(QStringLiteral("collection.filter"), &filterCollection, Access::Token,
                       ReplyShape::Plain, Effect::Reads);
    registry.addAction(QStringLiteral("cursor.next"), &nextPage, Access::Token, ReplyShape::Plain,
                       Effect::Reads);
    // Only query.named uses ReplyShape::InData and Effect::AsNamedQuery; the other three are plain
    // reads. All four require a token.
    registry.addAction(QStringLiteral("query.named"), &runNamedQuery, Access::Token, ReplyShape::InData,
                       Effect::AsNamedQuery);
}

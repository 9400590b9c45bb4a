/*
 * Tables of handlers keyed by action name, collection, query key or path prefix, filled by the
 * modules and looked up for each request. Each lookup answers a pointer into its table, or null
 * when nothing is registered under the key.
 */
#include "protocol/action_registry.h"

#include "store/page_source.h"

namespace {

// Answers null for a missing key instead of a default-constructed value, so callers can tell "not
// registered" apart.
template<typename T> const T *find(const QHash<QString, T> &hash, const QString &key)
{
    const auto it = hash.constFind(key);
    return it == hash.constEnd() ? nullptr : &*it;
}

} // namespace

void ActionRegistry::addAction(const QString &name, ActionHandler handler, Access access, ReplyShape shape,
                               Effect effect)
{
    // The assertion checks only in debug builds; in others, insert replaces the earlier action.
    Q_ASSERT_X(!m_actions.contains(name), "ActionRegistry", "action registered twice");
    m_actions.insert(name, {std::move(handler), access, shape, effect});
}

bool ActionRegistry::writes(const Action &action, const QJsonObject &data) const
{
    // Reads and Writes are answered directly. AsNamedQuery looks up "query_key" in data, and an
    // unknown key counts as Reads.
    if (action.effect != Effect::AsNamedQuery)
        return action.effect == Effect::Writes;
    return m_namedQueryEffects.value(data.value("query_key").toString(), Effect::Reads) == Effect::Writes;
}

const ActionRegistry::Action *ActionRegistry::action(const QString &name) const
{
    return find(m_actions, name);
}

void ActionRegistry::setRecordWriter(const QString &collection, ActionHandler writer)
{
    // A second writer for the same collection replaces the first.
    m_writers.insert(collection, std::move(writer));
}

const ActionHandler *ActionRegistry::recordWriter(const QString &collection) const
{
    return find(m_writers, collection);
}

void ActionRegistry::setReadCompletion(const QString &collection, ReadCompletion completion, QStringList sets)
{
    m_completions.insert(collection, std::move(completion));
    m_completionSets.insert(collection, std::move(sets));
}

QStringList ActionRegistry::readCompletionSets(const QString &collection) const
{
    return m_completionSets.value(collection);
}

const ReadCompletion *ActionRegistry::readCompletion(const QString &collection) const
{
    return find(m_completions, collection);
}

void ActionRegistry::addNamedQuery(const QString &key, NamedQueryHandler handler, Effect effect)
{
    addPagedQuery(
        key,
        [handler = std::move(handler)](RequestContext &ctx, const QJsonObject &vars) {
            // The handler runs when the paged query is called, and its whole list is held by a
            // ListPageSource, so callers deal only with paged queries.
            return std::make_shared<ListPageSource>(handler(ctx, vars));
        },
        effect);
}

void ActionRegistry::addPagedQuery(const QString &key, PagedQueryHandler handler, Effect effect)
{
    m_namedQueries.insert(key, std::move(handler));
    m_namedQueryEffects.insert(key, effect);
}

const PagedQueryHandler *ActionRegistry::namedQuery(const QString &key) const
{
    return find(m_namedQueries, key);
}

void ActionRegistry::setPolicy(const QString &collection, CollectionPolicy policy)
{
    m_policies.insert(collection, std::move(policy));
}

const CollectionPolicy *ActionRegistry::policy(const QString &collection) const
{
    return find(m_policies, collection);
}

void ActionRegistry::addRoute(const QString &prefix, RouteHandler handler)
{
    m_routes.append({prefix, std::move(handler)});
}

const RouteHandler *ActionRegistry::route(const QString &path) const
{
    // Prefixes are tried in the order they were added, and the first match wins. For example,
    // "/files/" added before "/files/raw/" also takes every "/files/raw/" path.
    for (const auto &[prefix, handler] : m_routes) {
        if (path.startsWith(prefix))
            return &handler;
    }
    return nullptr;
}

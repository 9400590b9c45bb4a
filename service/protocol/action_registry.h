#pragma once

// The actions of "/run" and the per-collection hooks, filled by the service's modules.
//
// A module lives in its own files and offers one function that registers what it adds, e.g.
//
//   void registerLedgerModule(ActionRegistry &registry)
//   {
//       registry.addAction(QStringLiteral("ledger.archive"), &archiveLedger);
//       registry.setRecordWriter(QStringLiteral("ledger"), &writeLedger);   // "record.new" on "ledger"
//       registry.addNamedQuery(QStringLiteral("project_balance_update"), &updateProjectBalance,
//       Effect::Writes);
//   }
//
// and one line in service_modules.cpp calls it. Handlers run inside the request's transaction
// (RequestContext::transaction()); they throw ServiceError for an application error, which
// rolls everything back, and hand the records to push to RequestContext::push(), which delivers
// them once the transaction has committed. Actions need a valid token unless added as public.
// A collection's policy narrows what a caller may read, strips members before a record leaves
// the service, and chooses which sockets of the company receive its pushes.

#include "protocol/principal.h"
#include "protocol/reply.h"
#include "store/condition.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class PageSource;
class QHttpServerRequest;
class RequestContext;
class Service;

// Handlers may return a QJsonValue, QJsonObject or QJsonArray (see Reply).
using ActionHandler = std::function<Reply(RequestContext &ctx, const QJsonObject &data)>;
// Completes records of a collection as read from the store, before they leave in a page, with
// what the service works out when it hands a record out (the ledger's running balances). Returns
// the members the page carries beside its records, an empty page's too (the ledger's "ledger_seq").
using ReadCompletion = std::function<QJsonObject(RequestContext &ctx, QList<QJsonObject> &records)>;
// Named queries answer a list of records, sent as pages inside "data": a short list at once, or
// what the pages are read from, one at a time, when the list may be long.
using NamedQueryHandler = std::function<QJsonArray(RequestContext &ctx, const QJsonObject &vars)>;
using PagedQueryHandler =
    std::function<std::shared_ptr<PageSource>(RequestContext &ctx, const QJsonObject &vars)>;

// The reply to a request on a path of its own.
struct RouteReply
{
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};
// Sends a route's reply; any thread may call it, once.
using RouteAnswer = std::function<void(const RouteReply &reply)>;
// Answers a request on a path of its own (outside "/run"), at once or later through answer; must
// not throw.
using RouteHandler =
    std::function<void(Service &service, const QHttpServerRequest &request, RouteAnswer answer)>;

enum class Access { Token, Public };
// InData: the reply and its errors travel inside {"data": …} (named queries).
enum class ReplyShape { Plain, InData };
// Whether an action may write to the store (on SQLite the writing ones run on its one writer
// connection, the others beside it); AsNamedQuery: as the named query it runs.
enum class Effect { Reads, Writes, AsNamedQuery };

struct CollectionPolicy
{
    // An extra condition every list and filter of the collection must also satisfy.
    std::function<std::optional<Condition>(RequestContext &ctx)> readScope;
    // Applied to each record of the collection before it leaves the service (replies, pages, pushes).
    std::function<void(QJsonObject &record)> present;
    // Which authenticated sockets of the company receive a pushed record of the collection. Runs on
    // the event loop for each socket: it may read only the record and the recipient, never the store.
    std::function<bool(const QJsonObject &record, const PushRecipient &recipient)> audience;
};

class ActionRegistry
{
public:
    struct Action
    {
        ActionHandler handler;
        Access access = Access::Token;
        ReplyShape shape = ReplyShape::Plain;
        Effect effect = Effect::Writes;
    };

    void addAction(const QString &name, ActionHandler handler, Access access = Access::Token,
                   ReplyShape shape = ReplyShape::Plain, Effect effect = Effect::Writes);
    const Action *action(const QString &name) const;
    // Whether action, called with data, may write.
    bool writes(const Action &action, const QJsonObject &data) const;

    // Takes "record.new" for one collection instead of the generic record writer.
    void setRecordWriter(const QString &collection, ActionHandler writer);
    const ActionHandler *recordWriter(const QString &collection) const;

    // Takes the completion of one collection's records read for a page. sets: the members it
    // sets, when it changes no others, so that a page may write those members after the stored
    // text of a record that has none of them instead of writing the whole record anew.
    void setReadCompletion(const QString &collection, ReadCompletion completion, QStringList sets = {});
    const ReadCompletion *readCompletion(const QString &collection) const;
    // The members it sets, if it told them (see setReadCompletion()).
    QStringList readCompletionSets(const QString &collection) const;

    void addNamedQuery(const QString &key, NamedQueryHandler handler, Effect effect = Effect::Reads);
    void addPagedQuery(const QString &key, PagedQueryHandler handler, Effect effect = Effect::Reads);
    const PagedQueryHandler *namedQuery(const QString &key) const;

    void setPolicy(const QString &collection, CollectionPolicy policy);
    const CollectionPolicy *policy(const QString &collection) const;

    // Serves every path that starts with prefix (such as "/files/"), without a token.
    void addRoute(const QString &prefix, RouteHandler handler);
    const RouteHandler *route(const QString &path) const;

private:
    QHash<QString, Action> m_actions;
    QHash<QString, ActionHandler> m_writers;
    QHash<QString, ReadCompletion> m_completions;
    QHash<QString, QStringList> m_completionSets;
    QHash<QString, PagedQueryHandler> m_namedQueries;
    QHash<QString, Effect> m_namedQueryEffects;
    QHash<QString, CollectionPolicy> m_policies;
    QList<std::pair<QString, RouteHandler>> m_routes;
};

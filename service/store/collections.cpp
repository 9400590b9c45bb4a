/*
 * Fixed tables describing the collections: which names are known, which balance members a
 * collection's records carry, which members the service owns, and a zero amount for each of five
 * currencies. The lists are built once as function statics.
 */
#include "store/collections.h"

namespace Collections {

const QStringList &all()
{
    static const QStringList names{
        QStringLiteral("accounts"),
        QStringLiteral("employees"),
        QStringLiteral("projects"),
        QStringLiteral("contractors"),
        QStringLiteral("project_contractors"),
        QStringLiteral("ledger"),
        QStringLiteral("task"),
        QStringLiteral("proposals"),
        QStringLiteral("agenda"),
        QStringLiteral("agenda_items"),
        QStringLiteral("settings"),
        QStringLiteral("local_sync"),
        QStringLiteral("login"),
        QStringLiteral("filesystem"),
    };
    return names;
}

bool isKnown(const QString &collection)
{
    // A linear search over the fourteen names.
    return all().contains(collection);
}

QStringList balanceMembers(const QString &collection)
{
    if (collection == u"project_contractors")
        return {QStringLiteral("balance"), QStringLiteral("total_paid"), QStringLiteral("total_due")};
    if (collection == u"accounts" || collection == u"employees" || collection == u"projects" ||
        collection == u"contractors")
        return {QStringLiteral("balance")};
    return {};
}

bool changesBalances(const QString &collection)
{
    // ledger and task carry no balance members, yet writing them still counts as changing
    // balances.
    return collection == u"ledger" || collection == u"task" || !balanceMembers(collection).isEmpty();
}

const QStringList &ownedMembers()
{
    static const QStringList members{
        QStringLiteral("balance"),      QStringLiteral("total_paid"), QStringLiteral("total_due"),
        QStringLiteral("from_balance"), QStringLiteral("to_balance"), QStringLiteral("created_at"),
        QStringLiteral("created_by"),   QStringLiteral("ledger_seq"),
    };
    return members;
}

QJsonObject zeroAmounts()
{
    // Built fresh on each call, so callers may change the returned object freely.
    return QJsonObject{{"TRY", 0}, {"AZN", 0}, {"PLN", 0}, {"USD", 0}, {"EUR", 0}};
}

} // namespace Collections

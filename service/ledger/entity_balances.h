#pragma once

#include "ledger/money_sum.h"

#include <optional>
#include <QHash>
#include <QJsonObject>
#include <QStringList>

class RequestContext;

// The balances the service keeps on records, recomputed from scratch and stored in the request's
// transaction; a record whose balances change is pushed once with its final values.
//   accounts, employees: "balance" = their ledger total (values in − values out);
//   project-contractor link: "total_due" = its work items ("task", type "contractor") in the
//     project's default currency, "total_paid" = ledger values into the link, "balance" = due − paid;
//   contractor: "balance" = Σ "balance" of its links;
//   project: "balance" = its own work items (type "project") in its default currency − ledger
//     values out of the project tagged "payment".
// Archived work items, links and ledger records do not count.
class EntityBalances
{
public:
    explicit EntityBalances(RequestContext &ctx);

    // Reads the records of these "_id"s in one read per collection, for the refreshes that follow.
    void preload(const QStringList &ids);

    // A record the request has written: pushed by push() in its latest version.
    void track(const QString &collection, const QJsonObject &record);

    // After a ledger change: an account's or employee's balance becomes its ledger total; a
    // project or a link (and the link's contractor) is recomputed.
    void refreshEndpoint(const QString &id, const MoneySum &ledgerTotal);
    void refreshProject(const QString &id);
    // Recomputes the link and then its contractor.
    void refreshLink(const QString &id);
    void refreshContractor(const QString &id);

    // The record of that collection as last read or written here; nothing when there is none.
    std::optional<QJsonObject> current(const QString &collection, const QString &id);

    // Pushes every tracked or changed record, one frame per collection.
    void push();

private:
    QList<QJsonObject> scan(const QString &collection, const QString &conditionText, const QString &id);
    QString projectCurrency(const QString &projectId);
    qint64 workItemsTotal(const QString &conditionText, const QString &id);
    void store(const QString &collection, QJsonObject record, const QHash<QString, MoneySum> &balances);

    RequestContext &m_ctx;
    QHash<QString, QJsonObject> m_records;   // by "_id"
    QList<QPair<QString, QString>> m_pushes; // (collection, "_id") in the order of first change
};

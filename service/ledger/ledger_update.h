#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class RequestContext;

// The ledger changes of one request — new records and records to archive — stored together
// with everything that follows from them: the kept running balances of both endpoints of every
// changed record (LedgerIndex), the balances of the touched accounts, employees, projects, links
// and contractors, and the pushes of the request's records (with their balances as of now) and of
// the records whose balances changed.
class LedgerUpdate
{
public:
    explicit LedgerUpdate(RequestContext &ctx);

    // A new, validated record without "_id".
    void add(QJsonObject record);
    // A stored ledger record to archive; one already archived is answered as it stands, and
    // changes, counts and pushes nothing.
    void archive(const QJsonObject &stored);

    struct Outcome
    {
        QJsonArray added;    // as stored, in the order given
        QJsonArray archived; // as stored, in the order given
    };
    // Stores and recomputes everything and queues the pushes.
    Outcome apply();

private:
    RequestContext &m_ctx;
    QList<QJsonObject> m_added;
    QList<QJsonObject> m_archived;
    QStringList m_archivedIds;
};

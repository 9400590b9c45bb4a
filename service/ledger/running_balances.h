#pragma once

#include "ledger/money_sum.h"

#include <limits>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class StoreTransaction;

// The running balances of one company's ledger, brought up to date after a request's changes.
//
// Each endpoint ("_from" or "_to") has one balance per currency: a record lowers its "_from" by
// its "value" and raises its "_to"; "from_balance" and "to_balance" are those balances after the
// record, in chronological order (date, then "created_at", then key); archived records do not
// count. Each endpoint's total is kept in a private record, so a change reads only the records
// dated from the earliest change on, not the endpoint's whole history.
//
//   RunningBalances balances(transaction, domain);
//   balances.touch(record);              // each new record and each record to archive, unchanged
//   balances.load();                     // before anything is written
//   … store the new and archived records …
//   balances.update(storedRecord);       // each of them as now stored
//   balances.recompute();                // writes the changed records and totals
class RunningBalances
{
public:
    RunningBalances(StoreTransaction &transaction, QString domain);

    // Marks both endpoints of a record that is about to be added or archived.
    void touch(const QJsonObject &record);
    // Reads, for the touched endpoints, their totals and their records from the earliest change on.
    void load();
    // Takes a new or archived record as stored.
    void update(const QJsonObject &record);
    // Recomputes the running balances of the touched endpoints, stores the records whose balances
    // changed (their "_rev" stays) and the totals. Answers the "_id"s of the changed records.
    QStringList recompute();

    QStringList endpoints() const { return m_endpoints.keys(); }
    MoneySum total(const QString &endpoint) const { return m_endpoints.value(endpoint).total; }
    // The current version of a record read or updated here.
    QJsonObject record(const QString &id) const { return m_records.value(id).record; }
    // The same as JSON text: as stored when recompute() rewrote it, else written now.
    QByteArray text(const QString &id) const;

    // What a record adds to an endpoint's balance, in units of its currency: its value into its
    // "_to", minus it out of its "_from".
    static qint64 delta(const QJsonObject &record, const QString &endpoint);
    // A record's currency ("TRY" when it names none).
    static QString currencyOf(const QJsonObject &record);

private:
    // What the computation reads of a ledger record, read once.
    struct Entry
    {
        explicit Entry(QJsonObject record = {});
        qint64 delta(const QString &endpoint) const;

        QJsonObject record;
        QByteArray text; // the record as stored, once recompute() has rewritten it
        qint64 date = 0;
        qint64 createdAt = 0;
        QString key;
        QString from;
        QString to;
        QString currency;
        qint64 units = 0;
        bool archived = false;
    };

    struct Endpoint
    {
        qint64 from = std::numeric_limits<qint64>::max(); // earliest date that changes
        // Its records dated windowStart or later are read; all earlier ones count in `before`.
        qint64 windowStart = std::numeric_limits<qint64>::min();
        MoneySum before;
        MoneySum total;
        bool hasStoredTotal = false;
        MoneySum storedTotal;
        QSet<QString> ids; // its records in the window
    };

    void take(const QJsonObject &record);
    void recomputeEndpoint(const QString &id, Endpoint &endpoint, QSet<QString> &changed);

    StoreTransaction &m_transaction;
    QString m_domain;
    QHash<QString, Endpoint> m_endpoints;
    QHash<QString, Entry> m_records;
};

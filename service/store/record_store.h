#pragma once

#include "store/condition.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class PostgresConnection;

// Where a record lives: the company ("domain"), its collection and its key.
struct RecordAddress
{
    QString domain;
    QString collection;
    QString key;
};

// A stored record with its position in the store's insertion order (used for paging).
struct StoredRecord
{
    qint64 seq = 0;
    QJsonObject document;
    QByteArray json; // the document as stored (compact JSON text)
};

// One slice of the records of a collection that match a condition, in insertion order.
struct RecordSlice
{
    QList<StoredRecord> records;
    bool hasMore = false;
};

// The live entries of one endpoint on one UTC day in one currency (StoreTransaction::ledgerDaySums):
// how many, and what they add to the endpoint's balance in units of 1/10,000.
struct LedgerDaySum
{
    QString endpoint;
    qint64 day = 0; // days since 1970-01-01
    QString currency;
    qint64 units = 0;
    qint64 entries = 0;
};

// Reads and writes of one request, all in one transaction. Destroying it without commit()
// rolls everything back, so an early return or an exception never leaves half a write.
class StoreTransaction
{
public:
    // Runs the undo steps when the transaction ends without having committed.
    virtual ~StoreTransaction();

    virtual std::optional<QJsonObject> get(const RecordAddress &address) = 0;
    // The record at address for a write that depends on what it holds (its "_rev" checked, members
    // kept from it): until this transaction ends no other changes it, so the check and the write are
    // one step. PostgreSQL locks the row and, while another transaction holds it, throws
    // DomainLock::Busy (never waits: the request runs again a moment later and then reads what that
    // one committed). On SQLite the one writing connection already keeps every other writer out.
    virtual std::optional<QJsonObject> getForUpdate(const RecordAddress &address) { return get(address); }
    // The stored records of one collection among keys, by key (absent ones left out). Stores where
    // each read is a round trip answer them together.
    virtual QHash<QString, QJsonObject> getMany(const QString &domain, const QString &collection,
                                                const QStringList &keys);
    // The same as their stored texts (JSON objects), for a reader that takes records of a form it
    // wrote itself (putText) apart without a QJsonObject in between.
    virtual QHash<QString, QByteArray> getManyTexts(const QString &domain, const QString &collection,
                                                    const QStringList &keys);
    // Creates or replaces the record at address; keeps its place in the insertion order.
    // Answers the document as stored (compact JSON text).
    virtual QByteArray put(const RecordAddress &address, const QJsonObject &document) = 0;
    // The same for a record given as its JSON text, written by the caller, which holds none of the
    // indexed members (SqliteRecordStore::indexes): a write of thousands of the ledger's balance
    // records skips a QJsonObject per record. Throws "bad_request" for a text beyond the size a
    // record may have, as put() does.
    virtual void putText(const RecordAddress &address, const QByteArray &json);
    // The same for a record of the service's own whose size follows from what a request stored or
    // answered (the kept answer of a write: its reply's text, escaped), which the size a record may
    // have does not bound.
    virtual void putOwnText(const RecordAddress &address, const QByteArray &json) { putText(address, json); }
    // The same for a stored record whose new document differs from the stored one only in the
    // members named, which lets the store skip what depends on the others.
    virtual QByteArray rewrite(const RecordAddress &address, const QJsonObject &document,
                               const QStringList &changedMembers) = 0;
    // Up to limit records of the collection after position afterSeq that match the bound
    // condition (all records when condition is null).
    virtual RecordSlice select(const QString &domain, const QString &collection, const Condition *condition,
                               qint64 afterSeq, int limit) = 0;
    // Removes the records of a company's collection at these places of the insertion order
    // (StoredRecord::seq, as select() answered them); a place that holds none of its records is
    // passed over. The other records keep their places, and a record written later takes a place
    // after every one still stored.
    virtual void remove(const QString &domain, const QString &collection, const QList<qint64> &seqs) = 0;
    virtual void commit() = 0;

    // The companies (domains) with records in collection.
    virtual QStringList domainsWith(const QString &collection) = 0;
    // Sums over a company's ledger (the "ledger" collection) that the database works out on its
    // indexes without handing the entries over. Up to limit endpoints of its entries ("_from" or
    // "_to", archived entries too) in the order of their names, after `after` (from the first when it
    // is null): each found by a seek on an endpoint index, so a page costs the same however many
    // entries name them.
    QStringList ledgerEndpoints(const QString &domain, const QString &after, int limit);
    // Where a slice of an endpoint's entries dated from fromDate on ends so that it holds at most
    // `entries` of those naming it as "_from" and as many naming it as "_to" (archived ones too): the
    // earliest date past that many on either side, read on the index; none when neither has more.
    // (More are in it only when that many share one date.)
    std::optional<qint64> ledgerSliceEnd(const QString &domain, const QString &endpoint, qint64 fromDate,
                                         int entries);
    // Per endpoint among endpoints, UTC day and currency ("TRY" when an entry names none), the live
    // entries (not archived) dated in [fromDate, toDate): their count and their "value" in units,
    // added into their "_to" and taken out of their "_from".
    virtual QList<LedgerDaySum> ledgerDaySums(const QString &domain, const QStringList &endpoints,
                                              qint64 fromDate, qint64 toDate) = 0;
    // The live entries (not archived) naming endpoint as "_to" when to, else as "_from", dated in
    // [fromDate, toDate), in no particular order: one range of the endpoint's index. PostgreSQL
    // reads them on that index whatever its statistics of the table say.
    virtual QList<QJsonObject> ledgerEntriesOf(const QString &domain, bool to, const QString &endpoint,
                                               qint64 fromDate, qint64 toDate);
    // Which entries ledgerEntriesOf() answers, as a condition on them.
    static Condition ledgerEntriesCondition(bool to, const QString &endpoint, qint64 fromDate, qint64 toDate);

    // The connection a PostgreSQL transaction runs on, for the tables that other parts of the
    // service keep beside the records and write in the same transaction; nothing on SQLite.
    virtual PostgresConnection *postgres() { return nullptr; }

    // Whether every read of the transaction sees one and the same state of the store (see
    // RecordStore::beginRead), so that no write can commit between two of them.
    bool readsSnapshot() const { return m_snapshot; }
    // Whether the transaction cannot write (a request that only reads): it sees only what others
    // committed, never a write of its own that might yet roll back.
    bool readsOnly() const { return m_readOnly; }

    // Undoes, should the transaction not commit, something a request made outside the store (a
    // file's contents in a folder).
    void atRollback(std::function<void()> undo) { m_undo.append(std::move(undo)); }
    // Runs done once the transaction has committed, for what must not happen for a write that did
    // not (a message carrying a code). What done throws is the request's error; the transaction
    // stays committed.
    void afterCommit(std::function<void()> done) { m_done.append(std::move(done)); }

protected:
    // For ledgerEndpoints(): the first endpoint on one side of the entries (their "_to" when to, else
    // their "_from") after `after`, or from it on when inclusive.
    virtual std::optional<QString> ledgerEndpointAfter(const QString &domain, bool to, const QString &after,
                                                       bool inclusive) = 0;
    // For ledgerSliceEnd(): the date of the entry naming endpoint on one side that has `skip`
    // entries before it from fromDate on, in the order of their dates.
    virtual std::optional<double> ledgerDateAfter(const QString &domain, bool to, const QString &endpoint,
                                                  qint64 fromDate, int skip) = 0;

    // The stores' commit() calls this last, once committed.
    void committed()
    {
        m_undo.clear();
        for (const std::function<void()> &done : std::exchange(m_done, {}))
            done();
    }
    // For the stores: the transaction reads from one snapshot.
    void setReadsSnapshot() { m_snapshot = true; }
    void setReadsOnly() { m_readOnly = true; }

private:
    QList<std::function<void()>> m_undo;
    QList<std::function<void()>> m_done;
    bool m_snapshot = false;
    bool m_readOnly = false;
};

inline StoreTransaction::~StoreTransaction()
{
    for (const std::function<void()> &undo : std::as_const(m_undo))
        undo();
}

// The record storage: records per company and collection, keyed by (domain, collection, key),
// each a JSON document.
class RecordStore
{
public:
    virtual ~RecordStore() = default;
    // Starts the one transaction of a request. Throws ServiceError when the store fails.
    virtual std::unique_ptr<StoreTransaction> begin() = 0;
    // Starts the transaction of a request that only reads: every read sees the store as one
    // moment left it, with each write there whole or not at all, and waits for no writer. On
    // PostgreSQL a REPEATABLE READ, READ ONLY transaction; on SQLite every transaction already
    // reads one snapshot (WAL), so begin() serves.
    virtual std::unique_ptr<StoreTransaction> beginRead() { return begin(); }
    // Housekeeping between requests (for SQLite: refreshing the statistics the planner uses
    // to pick an index once enough has been written). Called now and then by the service.
    virtual void maintain() = 0;
    // Refreshes those statistics now, however little has been written since they were made: after
    // the upgrade has built the ledger's records of data that an earlier release stored, whose
    // entries the statistics may not count yet. (SQLite makes them as it opens the file.)
    virtual void refreshStatistics() {}
};

#pragma once

#include "store/record_store.h"

#include <chrono>
#include <limits>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

// RecordStore on SQLite in WAL mode: one table of JSON documents keyed by (domain, collection,
// key). The members that the frequent conditions compare are copied into indexed columns of
// their own when a record is written.
class SqliteRecordStore : public RecordStore
{
public:
    // What a connection is for. Several connections of one process share the file: the Owner
    // creates or migrates it, Writers and the Owner write (their transactions take the write lock
    // at once, so that what they read stays what they write over), Readers only read (beside a
    // writer, in a snapshot of their own).
    enum class Role { Owner, Writer, Reader };

    // Opens the database file (the Owner also creates or migrates it). Throws ServiceError on
    // failure. Refuses ("bad_request") to store a record whose JSON text exceeds maxRecordBytes.
    explicit SqliteRecordStore(const QString &path,
                               qint64 maxRecordBytes = std::numeric_limits<qint64>::max(),
                               Role role = Role::Owner);
    ~SqliteRecordStore() override;

    std::unique_ptr<StoreTransaction> begin() override;
    void maintain() override;

    // The indexed members (each list one index); conditions on them are narrowed in SQL first.
    // The PostgreSQL store keeps the same indexes: a change here is a migration step in both.
    static const QList<QStringList> &indexes();
    // The members of all indexes, each once; each has a column.
    static const QStringList &indexedMembers();
    // 3: the ledger's balance records carry the stamp of their endpoint's build (see LedgerIndex);
    // a service of an earlier version, which would change entries without them, refuses the file.
    static constexpr int SchemaVersion = 3;

private:
    friend class SqliteTransaction;

    QSqlQuery &prepared(const QString &sql);
    void exec(const QString &sql);
    void migrate();
    void fillColumns();
    void analyze();
    // Sets the connection's pragmas (after opening it).
    void configure();
    // How long the connection waits for another connection's write lock before it gives up.
    void setLockWait(std::chrono::milliseconds wait);
    // Opens the connection again when another one has analyzed the file since it opened: SQLite
    // reads the statistics once, with the schema, and would go on planning without them.
    void takeNewStatistics();
    QByteArray storedText(const QJsonObject &document) const;
    void checkSize(const QByteArray &json) const;

    QString m_connection;
    Role m_role;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_statements;
    bool m_inTransaction = false;
    qint64 m_maxRecordBytes;
    qint64 m_writesSinceAnalyze = 0;
    qint64 m_analyzedRows = 0;
    quint64 m_statistics = 0; // the analyses (of any file) when it opened
    std::chrono::milliseconds m_lockWait{0};
};

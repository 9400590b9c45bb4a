#pragma once

#include "record_store.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

// RecordStore on SQLite in WAL mode: one table of JSON documents keyed by (domain, collection,
// key), with expression indexes on the members that the frequent conditions compare.
class SqliteRecordStore : public RecordStore
{
public:
    // Opens (and creates or migrates) the database file. Throws ServiceError on failure.
    explicit SqliteRecordStore(const QString &path);
    ~SqliteRecordStore() override;

    std::unique_ptr<StoreTransaction> begin() override;
    void maintain() override;

    // The indexed members (each list one index); conditions on them are narrowed in SQL first.
    static const QList<QStringList> &indexes();
    static constexpr int SchemaVersion = 1;

private:
    friend class SqliteTransaction;

    QSqlQuery &prepared(const QString &sql);
    void exec(const QString &sql);
    void migrate();
    void analyze();

    QString m_connection;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_statements;
    bool m_inTransaction = false;
    qint64 m_writesSinceAnalyze = 0;
    qint64 m_analyzedRows = 0;
};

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

    // The members that carry an index; conditions on them are narrowed in SQL first.
    static const QStringList &indexedMembers();
    static constexpr int SchemaVersion = 1;

private:
    friend class SqliteTransaction;

    QSqlQuery &prepared(const QString &sql);
    void exec(const QString &sql);
    void migrate();

    QString m_connection;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_statements;
    bool m_inTransaction = false;
};

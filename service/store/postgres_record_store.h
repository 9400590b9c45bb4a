#pragma once

#include "store/postgres_database.h"
#include "store/record_store.h"

#include <limits>

// RecordStore on PostgreSQL, for several service instances sharing one database. Each record is
// kept as the compact JSON text it was written as (answered byte for byte), beside a jsonb copy
// that narrows conditions on members without a column, and the members of the SQLite store's
// indexes in typed, indexed columns. Insertion order is a sequence.
class PostgresRecordStore : public RecordStore
{
public:
    // Connects and, unless tables is Existing (another connection of the process made them),
    // creates or migrates the tables. Throws ServiceError on failure. Refuses ("bad_request") to
    // store a record whose JSON text exceeds maxRecordBytes.
    enum class Tables { Create, Existing };
    explicit PostgresRecordStore(const PostgresAddress &address,
                                 qint64 maxRecordBytes = std::numeric_limits<qint64>::max(),
                                 Tables tables = Tables::Create);
    ~PostgresRecordStore() override;

    // A lost connection is opened again here; while the database cannot be reached every
    // request fails with "internal".
    std::unique_ptr<StoreTransaction> begin() override;
    std::unique_ptr<StoreTransaction> beginRead() override;
    void maintain() override;
    void refreshStatistics() override;

private:
    friend class PostgresTransaction;

    enum class Refresh { InTransaction, BetweenRequests, Now };

    QByteArray storedText(const QJsonObject &document) const;
    void checkSize(const QByteArray &json) const;
    void refreshStatistics(Refresh when);
    void countRows();

    PostgresConnection m_connection;
    bool m_inTransaction = false;
    qint64 m_maxRecordBytes;
    qint64 m_writesSinceAnalyze = 0;
    qint64 m_analyzedRows = 0;
};

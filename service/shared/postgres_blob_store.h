#pragma once

#include "files/blob_store.h"

#include <memory>

class StateConnection;

// File contents in a table of the shared database, so that a file stored through one instance
// downloads through any other; each row holds its company, and a read names it. A content is
// written in the transaction of the request that stores its file.
class PostgresBlobStore : public BlobStore
{
public:
    explicit PostgresBlobStore(std::shared_ptr<StateConnection> connection);
    // Makes or migrates the table (once, at the service's start).
    static void createTables(StateConnection &connection);

    QString write(StoreTransaction &transaction, const QString &domain, const QByteArray &content) override;
    std::optional<QByteArray> read(const QString &domain, const QString &name) override;

private:
    std::shared_ptr<StateConnection> m_db;
};

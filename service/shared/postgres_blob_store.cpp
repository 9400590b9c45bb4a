/*
 * Keeps file contents as rows keyed by a random name together with the owning domain. write()
 * inserts through the transaction of the storing request, so the content commits or rolls back
 * with that request's other writes. read() goes through the instance's own state connection and
 * must match both name and domain, so another company's name reads as absent.
 */
#include "shared/postgres_blob_store.h"

#include "protocol/service_error.h"
#include "random_key.h"
#include "shared/state_connection.h"
#include "store/record_store.h"

PostgresBlobStore::PostgresBlobStore(std::shared_ptr<StateConnection> connection)
    : m_db(std::move(connection))
{}

void PostgresBlobStore::createTables(StateConnection &connection)
{
    // Stored as they come: most files (pictures, PDFs) are compressed already.
    connection.migrate(
        QStringLiteral("files"),
        {{QStringLiteral("CREATE TABLE file_contents(name TEXT PRIMARY KEY, domain TEXT NOT NULL, "
                         "content BYTEA NOT NULL)"),
          QStringLiteral("ALTER TABLE file_contents ALTER COLUMN content SET STORAGE EXTERNAL")}});
}

QString PostgresBlobStore::write(StoreTransaction &transaction, const QString &domain,
                                 const QByteArray &content)
{
    PostgresConnection *connection = transaction.postgres();
    // Only a PostgreSQL transaction lets the row join the request's commit, so any other
    // transaction is refused with an internal error.
    if (!connection)
        throw ServiceError(ErrorCode::Internal,
                           QStringLiteral("file contents need a transaction on the database"));
    const QString name = RandomKey::make();
    QSqlQuery &insert = connection->prepared(
        QStringLiteral("INSERT INTO file_contents(name, domain, content) VALUES(?, ?, ?)"));
    insert.addBindValue(name);
    insert.addBindValue(domain);
    insert.addBindValue(content);
    PostgresConnection::run(insert);
    insert.finish();
    return name;
}

std::optional<QByteArray> PostgresBlobStore::read(const QString &domain, const QString &name)
{
    // A name that isOwnName rejects answers absent without a query being run.
    if (!isOwnName(name))
        return std::nullopt;
    QSqlQuery &q = m_db->run(
        QStringLiteral("SELECT content FROM file_contents WHERE name = ? AND domain = ?"), {name, domain});
    std::optional<QByteArray> content;
    if (q.next())
        content = q.value(0).toByteArray();
    q.finish(); // the statement stays prepared; its copy of the content need not
    return content;
}

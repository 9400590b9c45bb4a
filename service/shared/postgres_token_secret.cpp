/*
 * Makes sure the database holds one token secret and returns it. Each starting instance draws a
 * random candidate and offers it with an insert that does nothing if the row already exists. It
 * then reads back whichever secret is stored. The CHECK on id = 1 keeps the table to a single row.
 */
#include "shared/postgres_token_secret.h"

#include "accounts/token_service.h"
#include "protocol/service_error.h"
#include "shared/state_connection.h"

#include <sodium.h>

namespace PostgresTokenSecret {

QByteArray load(StateConnection &connection)
{
    connection.migrate(QStringLiteral("token_secret"),
                       {{QStringLiteral("CREATE TABLE token_secret(id INTEGER PRIMARY KEY CHECK (id = 1), "
                                        "secret BYTEA NOT NULL)")}});
    // libsodium must be initialised before randombytes_buf is called.
    if (sodium_init() < 0)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("libsodium failed to start"));
    QByteArray fresh(TokenService::SecretSize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    // Of instances starting together the first one's secret stays.
    connection.run(
        QStringLiteral("INSERT INTO token_secret(id, secret) VALUES(1, ?) ON CONFLICT(id) DO NOTHING"),
        {fresh});
    QSqlQuery &q = connection.run(QStringLiteral("SELECT secret FROM token_secret WHERE id = 1"));
    // An empty array comes back if no row can be read.
    const QByteArray secret = q.next() ? q.value(0).toByteArray() : QByteArray();
    q.finish();
    return secret;
}

} // namespace PostgresTokenSecret

#include "store/domain_lock.h"

#include "store/postgres_database.h"
#include "store/record_store.h"

namespace {

// The first key of the two-key advisory locks that stand for companies (a constant of our own);
// the second is a hash of the company's name. Two companies that share a hash only wait for
// each other now and then.
constexpr int CompanyLockClass = 0x636f7270; // "corp"

} // namespace

namespace DomainLock {

void take(StoreTransaction &transaction, const QString &domain)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection)
        return;
    QSqlQuery &lock = connection->prepared(
        QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(?))").arg(CompanyLockClass));
    lock.addBindValue(domain);
    PostgresConnection::run(lock);
    lock.finish();
}

} // namespace DomainLock

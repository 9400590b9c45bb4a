#include "store/domain_lock.h"

#include "store/postgres_database.h"
#include "store/record_store.h"

namespace {

// The first key of the two-key advisory locks that stand for companies (a constant of our own);
// the second is a hash of the company's name. Two companies that share a hash only wait for
// each other now and then.
constexpr int CompanyLockClass = 0x636f7270; // "corp"

void lockCompany(StoreTransaction &transaction, const QString &domain, const char *function)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection)
        return;
    QSqlQuery &lock = connection->prepared(
        QStringLiteral("SELECT %1(%2, hashtext(?))").arg(QLatin1String(function)).arg(CompanyLockClass));
    lock.addBindValue(domain);
    PostgresConnection::run(lock);
    lock.finish();
}

} // namespace

namespace DomainLock {

void take(StoreTransaction &transaction, const QString &domain)
{
    lockCompany(transaction, domain, "pg_advisory_xact_lock");
}

void share(StoreTransaction &transaction, const QString &domain)
{
    lockCompany(transaction, domain, "pg_advisory_xact_lock_shared");
}

} // namespace DomainLock

#include "store/domain_lock.h"

#include "store/postgres_database.h"
#include "store/record_store.h"

namespace {

// The first key of the two-key advisory locks that stand for companies (a constant of our own);
// the second is a hash of the company's name. Two companies that share a hash only wait for
// each other now and then.
constexpr int CompanyLockClass = 0x636f7270; // "corp"
// The same for named locks.
constexpr int NamedLockClass = 0x6e616d65; // "name"

// Takes the lock with `function` (one of the pg_try_advisory_xact_lock family) or throws Busy.
void tryLock(StoreTransaction &transaction, const char *function, int lockClass, const QString &name)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection)
        return;
    QSqlQuery &lock = connection->prepared(
        QStringLiteral("SELECT %1(%2, hashtext(?))").arg(QLatin1String(function)).arg(lockClass));
    lock.addBindValue(name);
    PostgresConnection::run(lock);
    const bool taken = lock.next() && lock.value(0).toBool();
    lock.finish();
    if (!taken)
        throw DomainLock::Busy();
}

} // namespace

namespace DomainLock {

void take(StoreTransaction &transaction, const QString &domain)
{
    tryLock(transaction, "pg_try_advisory_xact_lock", CompanyLockClass, domain);
}

void share(StoreTransaction &transaction, const QString &domain)
{
    tryLock(transaction, "pg_try_advisory_xact_lock_shared", CompanyLockClass, domain);
}

void takeNamed(StoreTransaction &transaction, const QString &kind, const QString &name)
{
    tryLock(transaction, "pg_try_advisory_xact_lock", NamedLockClass, kind + u':' + name);
}

} // namespace DomainLock

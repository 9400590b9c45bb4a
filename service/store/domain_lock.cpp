#include "store/domain_lock.h"

#include "protocol/service_error.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "store/work_deadline.h"

#include <QSqlError>

namespace {

// The first key of the two-key advisory locks that stand for companies (a constant of our own);
// the second is a hash of the company's name. Two companies that share a hash only wait for
// each other now and then.
constexpr int CompanyLockClass = 0x636f7270; // "corp"
// The same for named locks.
constexpr int NamedLockClass = 0x6e616d65; // "name"

// SQLSTATEs of a wait that ended without the lock.
const QString LockNotAvailable = QStringLiteral("55P03");
const QString DeadlockDetected = QStringLiteral("40P01");

// Runs the prepared statement q and answers its first value as a boolean; throws as take()
// describes.
bool answer(QSqlQuery &q)
{
    if (!q.exec()) {
        const QString state = q.lastError().nativeErrorCode();
        q.finish();
        if (state == DeadlockDetected)
            throw DomainLock::Busy();
        if (state == LockNotAvailable)
            throw tooLate();
        PostgresConnection::fail(QStringLiteral("a lock failed"), q.lastError().text(), state.toUtf8(),
                                 q.driver());
    }
    const bool value = q.next() && q.value(0).toBool();
    q.finish();
    return value;
}

// Takes the lock, exclusive or shared, of lockClass and name for the transaction: at once when
// it is free and nobody waits for it, else after the transactions that waited before.
void lock(StoreTransaction &transaction, bool shared, int lockClass, const QString &name)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection)
        return;
    const QLatin1String suffix = shared ? QLatin1String("_shared") : QLatin1String("");
    QSqlQuery &attempt = connection->prepared(
        QStringLiteral("SELECT pg_try_advisory_xact_lock%1(%2, hashtext(?))").arg(suffix).arg(lockClass));
    attempt.addBindValue(name);
    if (answer(attempt))
        return;
    // Waits no longer than the request may: the connection's own bound is the whole request time.
    QSqlQuery &bound = connection->prepared(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"));
    bound.addBindValue(QString::number(WorkDeadline::remaining().count()));
    PostgresConnection::run(bound);
    bound.finish();
    QSqlQuery &wait = connection->prepared(
        QStringLiteral("SELECT pg_advisory_xact_lock%1(%2, hashtext(?))").arg(suffix).arg(lockClass));
    wait.addBindValue(name);
    answer(wait);
}

} // namespace

namespace DomainLock {

void take(StoreTransaction &transaction, const QString &domain)
{
    lock(transaction, false, CompanyLockClass, domain);
}

void share(StoreTransaction &transaction, const QString &domain)
{
    lock(transaction, true, CompanyLockClass, domain);
}

void takeNamed(StoreTransaction &transaction, const QString &kind, const QString &name)
{
    lock(transaction, false, NamedLockClass, kind + u':' + name);
}

} // namespace DomainLock

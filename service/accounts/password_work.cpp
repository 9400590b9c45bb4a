/*
 * Holds one request's password results across reruns. hash() and verify() answer from the caches,
 * or else record a job and throw Pending. run() computes the recorded jobs into the caches. A
 * thread-local pointer, set by Scope, tells PasswordHasher which work the current thread is
 * serving.
 */
#include "accounts/password_work.h"

#include "accounts/password_hasher.h"
#include "protocol/service_error.h"

namespace {

thread_local PasswordWork *currentWork = nullptr;

QByteArray verifyKey(const QByteArray &hash, const QString &password)
{
    return hash + '\0' + password.toUtf8();
}

} // namespace

// Scopes nest: each one restores the scope it replaced.
PasswordWork::Scope::Scope(PasswordWork &work) : m_previous(currentWork)
{
    currentWork = &work;
}

PasswordWork::Scope::~Scope()
{
    currentWork = m_previous;
}

PasswordWork *PasswordWork::current()
{
    return currentWork;
}

QByteArray PasswordWork::hash(const QString &password)
{
    if (const auto it = m_hashes.constFind(password); it != m_hashes.constEnd())
        return *it;
    // After one failed hash, every uncached hash throws at once, so the rerun ends instead of
    // waiting on the workers again.
    if (m_failed)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the password could not be stored"));
    m_pending.append({false, QByteArray(), password});
    throw Pending();
}

bool PasswordWork::verify(const QByteArray &hash, const QString &password)
{
    if (const auto it = m_verified.constFind(verifyKey(hash, password)); it != m_verified.constEnd())
        return *it;
    m_pending.append({true, hash, password});
    throw Pending();
}

void PasswordWork::run()
{
    for (const Job &job : std::exchange(m_pending, {})) {
        if (job.isCheck) {
            m_verified.insert(verifyKey(job.hash, job.password),
                              PasswordHasher::verify(job.hash, job.password));
            continue;
        }
        try {
            m_hashes.insert(job.password, PasswordHasher::hash(job.password));
        } catch (const ServiceError &) {
            m_failed = true;
        }
    }
}

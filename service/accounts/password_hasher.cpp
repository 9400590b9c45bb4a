#include "accounts/password_hasher.h"

#include "accounts/password_work.h"
#include "protocol/service_error.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <QMutex>
#include <utility>

namespace PasswordHasher {

namespace {

std::atomic<unsigned long long> hashPasses{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> hashMemory{crypto_pwhash_MEMLIMIT_INTERACTIVE};

// A hash of the cost set now, for checks of unknown users: they take as long as a real user's check
// (whose hash was made at that cost), one at a time and beside others.
QByteArray decoyHash()
{
    static QMutex mutex;
    static QByteArray decoy;
    static std::pair<unsigned long long, size_t> decoyCost;
    const QMutexLocker lock(&mutex);
    const std::pair<unsigned long long, size_t> cost{hashPasses, hashMemory};
    if (decoy.isEmpty() || decoyCost != cost) {
        decoy = hash(QStringLiteral("decoy password that nobody has"));
        decoyCost = cost;
    }
    return decoy;
}

} // namespace

void setCost(unsigned long long passes, size_t memory)
{
    hashPasses =
        std::clamp<unsigned long long>(passes, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_OPSLIMIT_MAX);
    hashMemory = std::clamp<size_t>(memory, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_MEMLIMIT_MAX);
    // Made now rather than in the first unknown user's check, which would take twice as long.
    decoyHash();
}

QByteArray hash(const QString &password)
{
    if (PasswordWork *work = PasswordWork::current())
        return work->hash(password);
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str(out.data(), utf8.constData(), quint64(utf8.size()), hashPasses, hashMemory) != 0)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the password could not be stored"));
    out.truncate(qsizetype(qstrnlen(out.constData(), out.size())));
    return out;
}

bool isUsable(const QByteArray &hash)
{
    return hash.startsWith("$argon2id$") && hash.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QByteArray &hash, const QString &password)
{
    if (PasswordWork *work = PasswordWork::current())
        return work->verify(hash, password);
    const QByteArray utf8 = password.toUtf8();
    const bool usable = isUsable(hash);
    const QByteArray checked = usable ? hash : decoyHash();
    const bool matches =
        crypto_pwhash_str_verify(checked.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    return usable && matches;
}

} // namespace PasswordHasher

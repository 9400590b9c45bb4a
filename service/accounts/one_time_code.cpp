#include "accounts/one_time_code.h"

#include <QByteArray>
#include <sodium.h>

namespace OneTimeCode {

namespace {

QByteArray digest(const QByteArray &salt, const QString &code)
{
    QByteArray out(crypto_generichash_BYTES, '\0');
    const QByteArray text = code.toUtf8();
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char *>(text.constData()), quint64(text.size()),
                       reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()));
    return out;
}

bool isPending(const QJsonObject &code, qint64 now)
{
    return now < code.value("expires_at").toInteger();
}

// The entry's pending codes by the address that asked for each.
QJsonObject pendingCodes(const QJsonObject &entry, qint64 now)
{
    QJsonObject codes = entry.value("codes").toObject();
    for (auto it = codes.begin(); it != codes.end();)
        it = isPending(it->toObject(), now) ? std::next(it) : codes.erase(it);
    return codes;
}

// Whether address may try code, which requester asked for. A pending code has been given only
// wrong ones.
bool mayTry(const QJsonObject &code, const QString &requester, const QString &address, int maxAttempts,
            int maxWrong)
{
    const QJsonObject attempts = code.value("attempts").toObject();
    const int tried = attempts.value(address).toInt();
    if (tried >= maxAttempts)
        return false;
    if (address == requester)
        return true;
    int wrongByOthers = 0;
    for (auto it = attempts.begin(); it != attempts.end(); ++it) {
        if (it.key() != requester)
            wrongByOthers += it->toInt();
    }
    return wrongByOthers < maxWrong - maxAttempts && (tried > 0 || attempts.size() < MaxGuessers);
}

bool matches(const QJsonObject &code, const QString &typed)
{
    const QByteArray expected = QByteArray::fromBase64(code.value("hash").toString().toLatin1());
    const QByteArray given = digest(QByteArray::fromBase64(code.value("salt").toString().toLatin1()), typed);
    return expected.size() == given.size() &&
           sodium_memcmp(expected.constData(), given.constData(), size_t(given.size())) == 0;
}

} // namespace

QString make(int digits)
{
    QString code;
    for (int i = 0; i < digits; ++i)
        code += QChar(u'0' + char16_t(randombytes_uniform(10)));
    return code;
}

void add(QJsonObject &entry, const QString &requester, const QString &code, qint64 expiresAt, qint64 now)
{
    QByteArray salt(crypto_generichash_KEYBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    QJsonObject codes = pendingCodes(entry, now);
    codes.insert(requester, QJsonObject{{"hash", QString::fromLatin1(digest(salt, code).toBase64())},
                                        {"salt", QString::fromLatin1(salt.toBase64())},
                                        {"expires_at", expiresAt},
                                        {"attempts", QJsonObject()}});
    entry.insert("codes", codes);
}

Check check(QJsonObject &entry, const QString &typed, const QString &address, qint64 now, int maxAttempts,
            int maxWrong)
{
    QJsonObject codes = pendingCodes(entry, now);
    entry.insert("codes", codes);
    if (codes.isEmpty())
        return Check::Expired;
    bool tried = false;
    bool accepted = false;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        QJsonObject code = it->toObject();
        if (!mayTry(code, it.key(), address, maxAttempts, maxWrong))
            continue;
        tried = true;
        QJsonObject attempts = code.value("attempts").toObject();
        attempts.insert(address, attempts.value(address).toInt() + 1);
        code.insert("attempts", attempts);
        *it = code;
        accepted = matches(code, typed) || accepted;
    }
    if (!tried)
        return Check::Exhausted;
    // One accepted code ends what the others were sent for.
    entry.insert("codes", accepted ? QJsonObject() : codes);
    return accepted ? Check::Accepted : Check::Wrong;
}

} // namespace OneTimeCode

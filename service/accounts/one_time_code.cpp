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

bool isPending(const QJsonObject &entry, qint64 now)
{
    return !entry.isEmpty() && !entry.value("spent").toBool() && now < entry.value("expires_at").toInteger();
}

} // namespace

QString make(int digits)
{
    QString code;
    for (int i = 0; i < digits; ++i)
        code += QChar(u'0' + char16_t(randombytes_uniform(10)));
    return code;
}

QJsonObject seal(const QString &code, qint64 expiresAt)
{
    QByteArray salt(crypto_generichash_KEYBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    return {{"hash", QString::fromLatin1(digest(salt, code).toBase64())},
            {"salt", QString::fromLatin1(salt.toBase64())},
            {"expires_at", expiresAt},
            {"attempts", QJsonObject()}};
}

Check check(QJsonObject &entry, const QString &typed, const QString &address, qint64 now, int maxAttempts,
            int maxWrong)
{
    if (!isPending(entry, now))
        return Check::Expired;
    QJsonObject attempts = entry.value("attempts").toObject();
    const int tried = attempts.value(address).toInt();
    // A pending code has been given only wrong ones.
    int wrong = 0;
    for (const QJsonValue &count : std::as_const(attempts))
        wrong += count.toInt();
    if (tried >= maxAttempts || wrong >= maxWrong || (tried == 0 && attempts.size() >= MaxGuessers))
        return Check::Exhausted;
    attempts.insert(address, tried + 1);
    entry.insert("attempts", attempts);
    const QByteArray expected = QByteArray::fromBase64(entry.value("hash").toString().toLatin1());
    const QByteArray given = digest(QByteArray::fromBase64(entry.value("salt").toString().toLatin1()), typed);
    if (expected.size() != given.size() ||
        sodium_memcmp(expected.constData(), given.constData(), size_t(given.size())) != 0)
        return Check::Wrong;
    entry.insert("spent", true);
    return Check::Accepted;
}

} // namespace OneTimeCode

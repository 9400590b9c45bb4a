/*
 * Keeps salted hashes of short codes in a JSON entry and checks typed codes against them with
 * libsodium. digest hashes the UTF-8 code with the generic hash, keyed by the salt. add gives each
 * code a fresh random salt and appends it after the pending codes. pendingCodes reads either the
 * array form or an object form sorted by expiry, and drops codes that have run out. newestExpiry
 * and check both work on that pending list, whose last element is the newest.
 */
#include "accounts/one_time_code.h"

#include <algorithm>
#include <QByteArray>
#include <QJsonArray>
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

qint64 expiryOf(const QJsonValue &code)
{
    // A missing or non-numeric expires_at reads as 0, so such a code is never pending.
    return code.toObject().value("expires_at").toInteger();
}

// The entry's pending codes, oldest first. An entry stored by an earlier release keeps its codes
// by the address that asked for each; they are read in the order they run out.
QJsonArray pendingCodes(const QJsonObject &entry, qint64 now)
{
    const QJsonValue stored = entry.value("codes");
    QList<QJsonValue> all;
    if (stored.isObject()) {
        for (const QJsonValue &code : stored.toObject())
            all.append(code);
        // stable_sort keeps the object's key order among codes with equal expiry.
        std::stable_sort(all.begin(), all.end(),
                         [](const QJsonValue &a, const QJsonValue &b) { return expiryOf(a) < expiryOf(b); });
    } else {
        for (const QJsonValue &code : stored.toArray())
            all.append(code);
    }
    QJsonArray pending;
    for (const QJsonValue &code : std::as_const(all)) {
        // A code is pending only while now is strictly before its expiry: expires_at 1000 is
        // pending at 999 and gone at 1000.
        if (now < expiryOf(code))
            pending.append(code);
    }
    return pending;
}

bool matches(const QJsonObject &code, const QString &typed)
{
    const QByteArray expected = QByteArray::fromBase64(code.value("hash").toString().toLatin1());
    const QByteArray given = digest(QByteArray::fromBase64(code.value("salt").toString().toLatin1()), typed);
    // Sizes are compared first because sodium_memcmp compares a fixed length; a hash that decodes
    // to another length fails without comparing bytes.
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

void add(QJsonObject &entry, const QString &code, qint64 expiresAt, qint64 now, const QString &via)
{
    QByteArray salt(crypto_generichash_KEYBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    // Rebuilding from pendingCodes is what drops expired codes and turns an object-form entry into
    // the array form.
    QJsonArray codes = pendingCodes(entry, now);
    codes.append(QJsonObject{{"hash", QString::fromLatin1(digest(salt, code).toBase64())},
                             {"salt", QString::fromLatin1(salt.toBase64())},
                             {"expires_at", expiresAt},
                             {"via", via}});
    entry.insert("codes", codes);
}

qint64 newestExpiry(const QJsonObject &entry, qint64 now, const QString &via)
{
    const QJsonArray codes = pendingCodes(entry, now);
    // Only the newest code counts: 0 is returned when it went another way, even if an older
    // pending code went by via.
    if (codes.isEmpty() || codes.last().toObject().value("via").toString() != via)
        return 0;
    return expiryOf(codes.last());
}

Check check(QJsonObject &entry, const QString &typed, qint64 now)
{
    const QJsonArray codes = pendingCodes(entry, now);
    if (codes.isEmpty())
        return Check::Expired;
    // Every pending code is compared, so that the time taken does not tell which one matched.
    bool newest = false;
    bool older = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const bool match = matches(codes.at(i).toObject(), typed);
        (i + 1 == codes.size() ? newest : older) |= match;
    }
    if (newest) {
        // Accepting clears every code, so neither the accepted code nor an older one can be used
        // again.
        entry.insert("codes", QJsonArray());
        return Check::Accepted;
    }
    return older ? Check::Replaced : Check::Wrong;
}

} // namespace OneTimeCode

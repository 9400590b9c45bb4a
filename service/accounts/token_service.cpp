/*
 * Issues and checks sign-in tokens and device proofs, both signed with HMAC-SHA256 under one
 * secret that is read from the data folder or first written there. issue signs the two Base64url
 * parts of compact JSON. verifyWithExpiry checks that MAC in constant time before parsing
 * anything, then requires the HS256 header and a future "exp". Device proofs go through the same
 * sign, but over differently shaped text and with a timestamp from the program's clock.
 */
#include "accounts/token_service.h"

#include "protocol/service_error.h"
#include "utils/clock.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <sodium.h>

namespace {

constexpr int SecretSize = TokenService::SecretSize;
// Unpadded Base64url is the one spelling written for every token part and proof signature.
const auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// A token part decoded from Base64url; nothing unless it is in the one canonical form we write
// (no "=", no stray bits), so that a token has exactly one spelling.
std::optional<QByteArray> decodePart(const QByteArray &part)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(part, Base64Url | QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding and comparing refuses padding and stray bits: "QQ" and "QR" both decode to "A",
    // but only "QQ" re-encodes to itself.
    if (!decoded || decoded.decoded.toBase64(Base64Url) != part)
        return std::nullopt;
    return decoded.decoded;
}

QByteArray readOrCreateSecret(const QString &path)
{
    QFile existing(path);
    // An existing file is used as it is; a file of the wrong size throws rather than being
    // replaced by a new secret.
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray secret = existing.readAll();
        if (secret.size() != SecretSize)
            throw ServiceError(ErrorCode::Internal, QStringLiteral("token secret file is damaged"));
        return secret;
    }
    if (sodium_init() < 0)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("libsodium failed to start"));
    QByteArray secret(SecretSize, Qt::Uninitialized);
    randombytes_buf(secret.data(), secret.size());
    QSaveFile file(path);
    // QSaveFile replaces path only on commit, so a failure at any step throws without leaving part
    // of a secret behind; the owner-only permissions are set before the bytes are written.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(secret) != secret.size() || !file.commit())
        throw ServiceError(ErrorCode::Internal, QStringLiteral("cannot write the token secret"));
    return secret;
}

} // namespace

TokenService::TokenService(const QString &dataDir)
    : TokenService(readOrCreateSecret(QDir(dataDir).filePath(secretFileName())))
{}

TokenService::TokenService(QByteArray secret) : m_secret(std::move(secret))
{
    if (sodium_init() < 0)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("libsodium failed to start"));
    if (m_secret.size() != SecretSize)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the token secret is damaged"));
}

QByteArray TokenService::issue(const Principal &principal, std::chrono::seconds lifetime) const
{
    // Tokens run on wall-clock seconds, not on Clock as device proofs do; the default 30-day
    // lifetime makes exp equal iat + 2592000.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    const QJsonObject claims{{"user", principal.user},
                             {"domain", principal.domain},
                             {"sn", principal.session},
                             {"iat", now},
                             {"exp", now + lifetime.count()}};
    const QByteArray input = QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(Base64Url) + '.' +
                             QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(Base64Url);
    return input + '.' + sign(input).toBase64(Base64Url);
}

std::optional<Principal> TokenService::verify(const QByteArray &token) const
{
    const std::optional<Verified> verified = verifyWithExpiry(token);
    return verified ? std::optional(verified->principal) : std::nullopt;
}

std::optional<TokenService::Verified> TokenService::verifyWithExpiry(const QByteArray &token) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const QByteArray signingInput = parts[0] + '.' + parts[1];
    const std::optional<QByteArray> signature = decodePart(parts[2]);
    // The MAC is compared before the header or payload is decoded or parsed. A wrong length is
    // refused first because sodium_memcmp compares a fixed count of bytes.
    const QByteArray expected = sign(signingInput);
    if (!signature || signature->size() != expected.size() ||
        sodium_memcmp(signature->constData(), expected.constData(), expected.size()) != 0)
        return std::nullopt;

    const std::optional<QByteArray> header = decodePart(parts[0]);
    const std::optional<QByteArray> payload = decodePart(parts[1]);
    if (!header || !payload)
        return std::nullopt;
    // A header that is not an object, or that names another "alg", gives no "HS256" and is
    // refused.
    if (QJsonDocument::fromJson(*header).object().value("alg").toString() != u"HS256")
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    const QJsonValue exp = claims.value("exp");
    // A missing or non-numeric "exp" is refused, and an exp of 1000 is refused from second 1000
    // on.
    if (!exp.isDouble() || exp.toDouble() <= double(QDateTime::currentSecsSinceEpoch()))
        return std::nullopt;
    // Tokens issued before sessions were numbered carry no "sn": they belong to session 0.
    Principal principal{claims.value("domain").toString(), claims.value("user").toString(),
                        claims.value("sn").toInteger()};
    if (!principal.isValid())
        return std::nullopt;
    return Verified{principal, QDateTime::fromSecsSinceEpoch(qint64(exp.toDouble()), Qt::UTC)};
}

QByteArray TokenService::sign(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256);
}

QByteArray TokenService::issueDeviceProof(const ProofHolder &holder) const
{
    // A proof reads as the decimal second of issue, then ".", then the unpadded Base64url MAC over
    // that second and the holder.
    const QByteArray issued = QByteArray::number(Clock::nowMs() / 1000);
    return issued + '.' + deviceProofSignature(holder, issued).toBase64(Base64Url);
}

bool TokenService::provesDevice(const QByteArray &proof, const ProofHolder &holder,
                                std::chrono::seconds lifetime) const
{
    // dot is -1 when there is no "." and 0 when the time is empty; both are refused.
    const qsizetype dot = proof.indexOf('.');
    if (dot <= 0)
        return false;
    const QByteArray issued = proof.left(dot);
    const std::optional<QByteArray> signature = decodePart(proof.mid(dot + 1));
    const QByteArray expected = deviceProofSignature(holder, issued);
    if (!signature || signature->size() != expected.size() ||
        sodium_memcmp(signature->constData(), expected.constData(), expected.size()) != 0)
        return false;
    // Only digits were signed as a time: nothing else passes for one.
    if (!std::all_of(issued.begin(), issued.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    bool isNumber = false;
    const qint64 issuedAt = issued.toLongLong(&isNumber);
    const qint64 now = Clock::nowMs() / 1000;
    // toLongLong fails on digits beyond qint64, and a future time is refused; with a lifetime of
    // 600, a proof issued at 1000 passes at 1599 but not at 1600.
    return isNumber && issuedAt <= now && now - issuedAt < lifetime.count();
}

QByteArray TokenService::deviceProofSignature(const ProofHolder &holder, const QByteArray &issued) const
{
    // A sign-in token's signing input is Base64url text, which holds no line break: neither kind can
    // pass for the other. The texts go with their lengths, so that no other holder signs the same.
    const QByteArray key = holder.loginKey.toUtf8();
    const QByteArray account = holder.account.toUtf8();
    // For session 3, key "ab" and account "x", the text ends with the line "3" followed by
    // "2:ab1:x". Without the lengths, key "ab" with account "c" would read the same as key "a"
    // with account "bc".
    return sign("device\n" + issued + '\n' + QByteArray::number(holder.session) + '\n' +
                QByteArray::number(key.size()) + ':' + key + QByteArray::number(account.size()) + ':' +
                account);
}

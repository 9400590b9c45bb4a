/*
 * Encrypts and decrypts credential bytes with libsodium's secretbox, under a random key that it
 * reads from or writes to the system keyring through QtKeychain jobs. protect and unprotect both
 * go through withKey, which answers at once when m_key is loaded and otherwise starts an
 * asynchronous read; only protect may create a missing key. Answers may therefore come after the
 * call has returned. Sealed data is the nonce followed by the MAC and ciphertext, and the
 * in-memory key is zeroed before it is replaced or dropped.
 */
#include "keyring_credential_protector.h"

#include <QDebug>
#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace {

// Views QByteArray storage as the unsigned bytes libsodium takes. The non-const overload calls
// data(), which detaches a shared array, so writes never reach other copies.
const auto *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

auto *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

} // namespace

KeyringCredentialProtector::KeyringCredentialProtector(QObject *parent) : QObject(parent)
{
    // On failure only a warning is logged; construction goes on.
    if (sodium_init() < 0)
        qWarning() << "libsodium başlatılamadı; giriş bilgileri saklanmayacak";
}

KeyringCredentialProtector::~KeyringCredentialProtector()
{
    // Zeroes the key in memory only; the keyring entry stays.
    wipeKey();
}

void KeyringCredentialProtector::protect(const QByteArray &plain, Answer answer)
{
    // Passing true lets the first protect create the keyring key. plain and answer are captured by
    // value because the key may arrive after protect has returned.
    withKey(true, [this, plain, answer](bool available) {
        if (!available)
            return answer(std::nullopt);
        // For 10 plain bytes, the result is NONCEBYTES + MACBYTES + 10 bytes: the nonce, then what
        // crypto_secretbox_easy writes.
        QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                          Qt::Uninitialized);
        unsigned char *nonce = bytes(sealed);
        // A fresh random nonce for each seal, stored in the clear at the front so unprotect can
        // read it back.
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(plain), plain.size(), nonce,
                              bytes(m_key));
        answer(sealed);
    });
}

void KeyringCredentialProtector::unprotect(const QByteArray &sealed, Answer answer)
{
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Data too short to hold a nonce and a MAC is refused at once, without touching the keyring.
    if (sealed.size() < overhead)
        return answer(std::nullopt);
    // Passing false means a missing key is never created on a read, because a missing key means
    // nothing was sealed with it.
    withKey(false, [this, sealed, overhead, answer](bool available) {
        if (!available)
            return answer(std::nullopt);
        QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
        const unsigned char *nonce = bytes(sealed);
        // The length passed covers everything after the nonce (MAC plus ciphertext). A wrong key
        // or altered bytes make the open fail, and the answer is then empty.
        const bool opened =
            crypto_secretbox_open_easy(bytes(plain), nonce + crypto_secretbox_NONCEBYTES,
                                       sealed.size() - crypto_secretbox_NONCEBYTES, nonce, bytes(m_key)) == 0;
        answer(opened ? std::optional(plain) : std::nullopt);
    });
}

void KeyringCredentialProtector::forget(std::function<void()> done)
{
    // The memory copy goes first, so a later protect or unprotect has to read the keyring again.
    wipeKey();
    auto *job = new QKeychain::DeletePasswordJob(keyringService, this);
    job->setKey(keyringKey);
    // done is called whatever the outcome; a failed delete is not reported.
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job *) { done(); });
    job->start();
}

void KeyringCredentialProtector::withKey(bool createMissing, KeyAnswer answer)
{
    if (!m_key.isEmpty())
        return answer(true);
    auto *job = new QKeychain::ReadPasswordJob(keyringService, this);
    job->setKey(keyringKey);
    connect(job, &QKeychain::Job::finished, this, [this, job, createMissing, answer](QKeychain::Job *) {
        QByteArray stored = job->binaryData();
        // Only an entry of exactly KEYBYTES is used. An entry of any other length counts as
        // missing, so protect replaces it with a new key.
        const bool usable = job->error() == QKeychain::NoError && stored.size() == crypto_secretbox_KEYBYTES;
        const bool missing =
            job->error() == QKeychain::EntryNotFound || (job->error() == QKeychain::NoError && !usable);
        if (usable) {
            setKey(stored);
            answer(true);
        } else if (missing && createMissing) {
            createKey(answer);
        } else {
            // Errors other than a missing entry are logged once per object. A missing entry with
            // createMissing false answers false without a message.
            if (!missing)
                reportUnavailable(job);
            answer(false);
        }
        // The local copy is zeroed on every branch; setKey has already made its own copy.
        sodium_memzero(bytes(stored), stored.size());
    });
    job->start();
}

void KeyringCredentialProtector::createKey(KeyAnswer answer)
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(bytes(key), key.size());
    auto *job = new QKeychain::WritePasswordJob(keyringService, this);
    job->setKey(keyringKey);
    job->setBinaryData(key);
    // Marked mutable so the captured copy of the key can be zeroed once it has been stored or
    // refused.
    connect(job, &QKeychain::Job::finished, this, [this, job, key, answer](QKeychain::Job *) mutable {
        const bool stored = job->error() == QKeychain::NoError;
        if (stored)
            setKey(key);
        else
            reportUnavailable(job);
        sodium_memzero(bytes(key), key.size());
        answer(stored);
    });
    job->start();
}

void KeyringCredentialProtector::setKey(const QByteArray &key)
{
    wipeKey();
    // Makes a separate copy of the bytes rather than sharing the caller's array, which the caller
    // then zeroes.
    m_key = QByteArray(key.constData(), key.size());
}

void KeyringCredentialProtector::wipeKey()
{
    // clear() alone would release the buffer without overwriting it, so the bytes are zeroed
    // first.
    if (!m_key.isEmpty())
        sodium_memzero(bytes(m_key), m_key.size());
    m_key.clear();
}

void KeyringCredentialProtector::reportUnavailable(const QKeychain::Job *job)
{
    // The flag is per object and never reset, so a second failure, even of another kind, is not
    // logged.
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    qDebug().noquote() << "Anahtarlık kullanılamıyor; giriş bilgileri saklanmıyor ve otomatik oturum"
                          " açma kullanılamıyor:"
                       << job->errorString();
}

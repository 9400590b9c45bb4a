#include "random_key.h"

#include <array>
#include <QByteArray>
#include <sodium.h>

namespace RandomKey {

namespace {

constexpr size_t KeyBytes = 16;

// Each thread draws the generator's bytes a few hundred keys at a time: a write of thousands of
// records would otherwise make a system call for each of their keys and revisions.
struct Pool
{
    std::array<unsigned char, 256 * KeyBytes> bytes;
    size_t used = 256 * KeyBytes;
};

thread_local Pool pool;

} // namespace

QString make()
{
    if (pool.used + KeyBytes > pool.bytes.size()) {
        randombytes_buf(pool.bytes.data(), pool.bytes.size());
        pool.used = 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(pool.bytes.data() + pool.used), KeyBytes);
    sodium_memzero(pool.bytes.data() + pool.used, KeyBytes);
    pool.used += KeyBytes;
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace RandomKey

#include "random_key.h"

#include <QByteArray>
#include <sodium.h>

namespace RandomKey {

QString make()
{
    QByteArray bytes(16, Qt::Uninitialized);
    randombytes_buf(bytes.data(), bytes.size());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace RandomKey

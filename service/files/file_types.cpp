/*
 * Gives stored files their media type through Qt's MIME database and decides which types a
 * download shows in place.
 */
#include "files/file_types.h"

#include <QMimeDatabase>

namespace FileTypes {

QString detect(const QString &name, const QByteArray &content)
{
    return QMimeDatabase().mimeTypeForFileNameAndData(name, content).name();
}

bool showsInline(const QString &mimeType)
{
    // SVG is tested first, because it would otherwise pass the "image/" prefix test.
    if (mimeType == u"image/svg+xml")
        return false;
    return mimeType.startsWith(u"image/") || mimeType.startsWith(u"audio/") ||
           mimeType.startsWith(u"video/") || mimeType == u"application/pdf" || mimeType == u"text/plain";
}

} // namespace FileTypes

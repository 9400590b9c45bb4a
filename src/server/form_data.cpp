/*
 * Collects form parts in the order they are added and turns them into a multipart body. Text
 * fields become UTF-8 bodies, and each file part streams from a QFile that the multipart owns.
 */
#include "server/form_data.h"

#include <QFile>
#include <QHttpMultiPart>

void FormData::addText(const QString &name, const QString &value)
{
    m_parts.append({name, value, {}, {}});
}

void FormData::addFile(const QString &name, const QString &filePath, const QString &fileName)
{
    m_parts.append({name, {}, filePath, fileName});
}

namespace {

// Backslashes and quotes are escaped, and CR and LF become spaces, so a name cannot break the
// header line. For example, a"b becomes "a\"b".
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + bytes + '"';
}

} // namespace

std::unique_ptr<QHttpMultiPart> FormData::toMultiPart(QString *error) const
{
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const Part &part : m_parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quoted(part.name);
        if (part.filePath.isEmpty()) {
            httpPart.setBody(part.value.toUtf8());
        } else {
            auto file = std::make_unique<QFile>(part.filePath);
            // If any file fails to open, the whole multipart built so far is dropped with its
            // unique_ptr, and only the error text is left.
            if (!file->open(QIODevice::ReadOnly)) {
                *error = file->errorString();
                return nullptr;
            }
            disposition += "; filename=" + quoted(part.fileName);
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader,
                               QByteArrayLiteral("application/octet-stream"));
            httpPart.setBodyDevice(file.get());
            // Handing the file to the multipart keeps it open while the body streams and deletes
            // it along with the multipart.
            file.release()->setParent(multiPart.get());
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        multiPart->append(httpPart);
    }
    return multiPart;
}

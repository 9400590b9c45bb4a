/*
 * Builds requests to the in-process service for the file-store tests and waits for their answers
 * without returning to the caller in between. put posts a multipart form to the "/run" address
 * with the token as the Authorization header. fetch sends a bare request with any method and
 * collects status, body and lower-cased headers. Both block in finish, which turns a local event
 * loop until the reply ends or 30 seconds pass. pushedRecords unpacks the second element of a
 * pushed frame into a list.
 */
#include "file_test_client.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace {

QHttpPart textPart(const QByteArray &name, const QByteArray &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
    part.setBody(value);
    return part;
}

// Waits for reply (the event loop keeps turning, so the in-process service answers).
bool finish(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bounds the wait, so a service that never answers stops the loop; the caller then sees an
    // unfinished reply and returns a default-constructed result.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // If the reply already finished, its finished signal was already emitted, and exec would sit
    // until the timer fired.
    if (!reply->isFinished())
        loop.exec();
    return reply->isFinished();
}

} // namespace

FileTestClient::FileTestClient(QUrl base, QByteArray token)
    : m_runUrl(base.resolved(QUrl(QStringLiteral("/run")))), m_token(std::move(token))
{}

TestClient::Reply FileTestClient::put(const QString &directory, const QString &name,
                                      const QByteArray &content)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart("action", "fs.put"));
    form->append(textPart("data[name]", name.toUtf8()));
    form->append(textPart("data[directory]", directory.toUtf8()));
    form->append(textPart("data[mimetype]", "text/plain"));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"data[file]\"; filename=\"" + name.toUtf8() + "\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    file.setBody(content);
    form->append(file);

    QNetworkRequest request(m_runUrl);
    request.setRawHeader("Authorization", m_token);
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, form));
    // The form must outlive the upload; parenting it to the reply frees it when the unique_ptr
    // deletes the reply at return.
    form->setParent(reply.get());
    TestClient::Reply result;
    if (finish(reply.get())) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
    }
    return result;
}

FileTestClient::Download FileTestClient::fetch(const QUrl &url, const QByteArray &method)
{
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(QNetworkRequest(url), method));
    Download result;
    if (finish(reply.get())) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        // Header names are stored in lower case; a name sent twice keeps only its last value,
        // since insert overwrites.
        for (const auto &[name, value] : reply->rawHeaderPairs())
            result.headers.insert(name.toLower(), value);
    }
    return result;
}

QJsonArray FileTestClient::pushedRecords(const QString &frame)
{
    // A frame that is not an array, or is shorter than two elements, gives an undefined value
    // here, which is then wrapped as a one-element list like a single record.
    const QJsonValue payload = QJsonDocument::fromJson(frame.toUtf8()).array().at(1);
    return payload.isArray() ? payload.toArray() : QJsonArray{payload};
}

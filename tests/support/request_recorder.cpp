/*
 * Parses HTTP requests out of raw connection bytes and keeps those a proxy reports. take() cuts
 * one complete request (headers up to the blank line, then content-length body bytes) off a buffer
 * and splits its body either as a multipart form or as a JSON envelope with "action" and "data".
 * acceptConnections gives each accepted socket its own buffer, shared with that socket's readyRead
 * handler, so bytes pile up across reads until onData takes them off. RequestRecorder appends each
 * request the proxy signals, in arrival order.
 */
#include "request_recorder.h"

#include "delaying_proxy.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr QByteArrayView kLineEnd = "\r\n";
constexpr QByteArrayView kHeaderEnd = "\r\n\r\n";

// Lines with no colon, or starting with one, are skipped; names are trimmed and lowercased and
// values trimmed, so "Content-Type: text/plain\r" gives "content-type" mapped to "text/plain". A
// repeated name keeps only its last value.
QMap<QByteArray, QByteArray> parseHeaders(const QList<QByteArray> &lines)
{
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

QString quotedParameter(const QByteArray &header, const char *name)
{
    // The parameter must stand at the start or after a semicolon, so asking for "name" does not
    // match inside filename="x"; an absent parameter gives an empty string.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    return pattern.match(QString::fromUtf8(header)).captured(1);
}

QList<RecordedRequest::FormPart> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    // Takes everything after "boundary=" and strips surrounding quotes when present.
    QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;

    QList<RecordedRequest::FormPart> parts;
    // Each part lies between a delimiter and the next "\r\n--boundary"; the walk stops at the
    // closing delimiter (followed by "--") or when no further delimiter follows.
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        const qsizetype start = position + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        // Skips the CRLF that ends the delimiter line; what remains is the part's headers, a blank
        // line and its content.
        const QByteArray raw = body.mid(start + 2, next - start - 2);
        const qsizetype headerEnd = raw.indexOf(kHeaderEnd);
        // Header lines are split on '\n' only; parseHeaders trims the trailing '\r'.
        const QMap<QByteArray, QByteArray> headers = parseHeaders(raw.left(headerEnd).split('\n'));
        const QByteArray disposition = headers.value("content-disposition");
        parts.append({quotedParameter(disposition, "name"), quotedParameter(disposition, "filename"),
                      headers.value("content-type"), raw.mid(headerEnd + kHeaderEnd.size())});
        // Moves to the "--" of the next delimiter, past its leading CRLF.
        position = next + 2;
    }
    return parts;
}

} // namespace

std::optional<RecordedRequest::FormPart> RecordedRequest::part(const QString &name) const
{
    for (const FormPart &formPart : parts) {
        if (formPart.name == name)
            return formPart;
    }
    return std::nullopt;
}

// Returns nothing and leaves the buffer untouched until both the header block and content-length
// body bytes have arrived; a missing or unreadable content-length counts as zero.
std::optional<RecordedRequest> RecordedRequest::take(QByteArray &buffer)
{
    const qsizetype headerEnd = buffer.indexOf(kHeaderEnd);
    if (headerEnd < 0)
        return std::nullopt;
    QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // The first line, e.g. "POST /api HTTP/1.1", gives the method and path.
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    if (requestLine.size() < 2)
        return std::nullopt;

    RecordedRequest request;
    request.method = requestLine[0];
    request.path = requestLine[1];
    request.headers = parseHeaders(lines);
    const qsizetype bodyStart = headerEnd + kHeaderEnd.size();
    const qsizetype length = request.header("content-length").toLongLong();
    if (buffer.size() < bodyStart + length)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    // Only the taken request is removed, so bytes of a following request stay for the next call.
    buffer.remove(0, bodyStart + length);

    const QByteArray contentType = request.header("content-type");
    if (contentType.startsWith("multipart/form-data")) {
        request.parts = parseMultipart(contentType, request.body);
        if (const std::optional<FormPart> action = request.part(QStringLiteral("action")))
            request.action = QString::fromUtf8(action->body);
    } else if (!request.body.isEmpty()) {
        // A body that is not a JSON object gives an empty action and empty data.
        const QJsonObject envelope = QJsonDocument::fromJson(request.body).object();
        request.action = envelope.value(QLatin1String("action")).toString();
        request.data = envelope.value(QLatin1String("data")).toObject();
    }
    return request;
}

void acceptConnections(QTcpServer &listener, QObject *owner,
                       std::function<void(QTcpSocket *socket, QByteArray &buffer)> onData)
{
    QObject::connect(&listener, &QTcpServer::newConnection, owner, [&listener, owner, onData] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            socket->setParent(owner);
            // One buffer per socket, shared with its readyRead handler, so bytes onData has not
            // taken survive between reads.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, owner, [socket, buffer, onData] {
                *buffer += socket->readAll();
                onData(socket, *buffer);
            });
            // A closed connection is deleted later along with its handlers, which also releases
            // its buffer.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RequestRecorder::RequestRecorder(DelayingProxy &proxy, QObject *parent) : QObject(parent)
{
    // Recording starts at construction; requests the proxy handled before this are not seen.
    connect(&proxy, &DelayingProxy::requestReceived, this,
            [this](const RecordedRequest &request) { m_requests.append(request); });
}

QStringList RequestRecorder::actions() const
{
    QStringList actions;
    for (const RecordedRequest &request : m_requests)
        actions.append(request.action);
    return actions;
}

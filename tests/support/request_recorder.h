#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DelayingProxy;
class QTcpServer;
class QTcpSocket;

// One HTTP request as it arrived on the wire, with the client's envelope or form taken apart.
struct RecordedRequest
{
    struct FormPart
    {
        QString name;
        QString fileName; // empty for a text field
        QByteArray contentType;
        QByteArray body;
    };

    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QString action;        // the envelope's "action", or the form's "action" field
    QJsonObject data;      // the envelope's "data"; empty for a form
    QList<FormPart> parts; // the parts of a multipart form, in order

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    std::optional<FormPart> part(const QString &name) const;

    // Takes the first whole request off the front of a connection's received bytes; no value while it
    // is still incomplete.
    static std::optional<RecordedRequest> take(QByteArray &buffer);
};

// Takes every connection `listener` is offered, owned by `owner`, and calls `onData` with the
// connection and the bytes it has received and not yet taken off, each time more arrive. A closed
// connection is deleted.
void acceptConnections(QTcpServer &listener, QObject *owner,
                       std::function<void(QTcpSocket *socket, QByteArray &buffer)> onData);

// Sees, in order, every request that passes through a proxy on its way to the real service.
class RequestRecorder : public QObject
{
    Q_OBJECT
public:
    explicit RequestRecorder(DelayingProxy &proxy, QObject *parent = nullptr);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QStringList actions() const;
    void clear() { m_requests.clear(); }

private:
    QList<RecordedRequest> m_requests;
};

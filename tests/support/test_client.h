#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QUrl>

// The data of a "record.new" that stores fields in collection.
inline QJsonObject recordNewData(const QString &collection, const QJsonObject &fields)
{
    return {{"collection", collection}, {"record", fields}};
}

// The body of a "/run" request of action with data, as the program sends it.
inline QByteArray envelope(const QString &action, const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"action", action}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// A small blocking client for "/run" (it keeps the event loop turning while it waits, so an
// in-process service answers). Not the program's own request classes.
class TestClient
{
public:
    struct Reply
    {
        int status = 0; // HTTP status; 0 when no reply arrived
        QByteArray body;

        QJsonValue json() const;
        QJsonObject object() const { return json().toObject(); }
        // The code before "|" of an "error" member, or an empty text.
        QString errorCode() const;
    };

    explicit TestClient(QUrl base, QByteArray token = {});

    void setToken(const QByteArray &token) { m_token = token; }
    // Sends id with every request from now on as the program sends a write's id (header
    // "Idempotency-Key"); none when empty.
    void setWriteId(const QByteArray &id) { m_writeId = id; }
    // Accepts a service whose TLS certificate is certificate (self-signed in tests).
    void trust(const QSslCertificate &certificate);
    Reply run(const QString &action, const QJsonObject &data = {});
    // "record.new" of `data` as a user who has read the stored record before saving over it, as the
    // program's forms do: a record naming a stored "_id" without a "_rev" goes with the stored one's.
    Reply saveAsReader(QJsonObject data);
    Reply post(const QByteArray &body, const QByteArray &contentType = "application/json");
    // Every record of a list answer, following "cursor.next" to the last page; pages counts them.
    // Fails the running test on an error or a malformed page.
    QJsonArray listAll(const QString &action, const QJsonObject &data, int *pages = nullptr);

private:
    QUrl m_runUrl;
    QByteArray m_token;
    QByteArray m_writeId;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    QNetworkAccessManager m_network;
};

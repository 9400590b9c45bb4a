#pragma once

#include "test_client.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QUrl>

// What the file-store tests need beyond TestClient: the "fs.put" form as the program sends it,
// and plain requests on download addresses.
class FileTestClient
{
public:
    struct Download
    {
        int status = 0;
        QByteArray body;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    FileTestClient(QUrl base, QByteArray token);

    // "action", "data[name]", "data[directory]", "data[mimetype]" ("text/plain"), then the file
    // part "data[file]" with the file name name.
    TestClient::Reply put(const QString &directory, const QString &name, const QByteArray &content);
    // A request without any token.
    Download fetch(const QUrl &url, const QByteArray &method = "GET");

    // The records of a pushed frame ["filesystem", record] or ["filesystem", [records…]].
    static QJsonArray pushedRecords(const QString &frame);

private:
    QUrl m_runUrl;
    QByteArray m_token;
    QNetworkAccessManager m_network;
};

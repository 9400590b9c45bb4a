#pragma once

#include "accounts/account_limits.h"

#include <chrono>
#include <optional>
#include <QHostAddress>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The service's settings: the command-line options and a few limits that tests may shorten.
//   corvana-service [--data DIR] [--listen HOST:PORT] [--public-url URL]
//                   [--tls-cert FILE --tls-key FILE] [--page-size N] [--outbox]
//                   [--database postgresql://user@host:port/name]
struct Config
{
    QString dataDir;
    // The PostgreSQL database that several instances share; empty: SQLite in the data folder.
    QString database;
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 8080;
    QString publicUrl; // empty: the address the service listens on
    QString tlsCert;
    QString tlsKey;
    int pageSize = 1000;
    bool outbox = false;
    // The language tables whose registration and reset texts the service sends; empty: the tables
    // built into the service.
    QString localeDir;

    // The largest stored file, by form upload or as Base64 ("fs.base64").
    qint64 maxFileBytes = 6 * 1024 * 1024;
    // A request body: room for a largest file in Base64 (4 characters per 3 bytes) and its envelope.
    qint64 maxBodyBytes = maxFileBytes / 3 * 4 + 256 * 1024;
    // A request without a token names a public action in a small body.
    qint64 maxPublicBodyBytes = 64 * 1024;
    // Parts of an upload form and members of one JSON object, refused before they are decoded.
    int maxFormParts = 1000;
    int maxJsonMembers = 10000;
    // One stored record's JSON text (files live in the file store).
    qint64 maxRecordBytes = 1024 * 1024;

    // A connection that sends nothing for this long (also mid-request) is closed.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    // Bytes of unfinished requests held across all connections; new requests beyond get 503.
    qint64 maxBufferedBytes = 256 * 1024 * 1024;
    // Open connections (HTTP and push sockets); lowered at start to fit the open-files limit.
    int maxConnections = 10000;
    // A push socket whose unsent bytes pass this is closed (the client reconnects and reloads).
    qint64 maxPushBacklogBytes = 16 * 1024 * 1024;
    // Signed-in requests per user and minute.
    int userRequestsPerMinute = 600;
    // Threads that hash and check passwords beside the event loop.
    int passwordWorkers = 2;
    qint64 maxFrameBytes = 64 * 1024;
    std::chrono::milliseconds cursorIdle = std::chrono::minutes(10);
    std::chrono::milliseconds socketAuthTimeout = std::chrono::seconds(10);
    // How often an instance on a shared database checks the connection it receives pushes on.
    std::chrono::milliseconds pushListenProbe = std::chrono::seconds(2);
    int publicRequestsPerMinute = 120;
    AccountLimits accounts;

    // Parses the program's arguments (arguments[0] is the program). On a fault returns nothing
    // and sets error to a message for the user.
    static std::optional<Config> fromArguments(const QStringList &arguments, QString *error);

    bool usesTls() const { return !tlsCert.isEmpty(); }
    static QString defaultDataDir();
};

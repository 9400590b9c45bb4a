#pragma once

#include "accounts/account_limits.h"
#include "store/postgres_database.h"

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
//   corvana-service [--data DIR | --database …] --lift-code-lock ADDRESS | --reset-password EMAIL
//                   (see OperatorCommands)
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

    // A connection that sends nothing for this long (also mid-request) is closed, and so is one
    // whose request, after this long, has come slower than minRequestBytesPerSecond.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    qint64 minRequestBytesPerSecond = 4 * 1024;
    // Bytes of unfinished requests held across all connections: new requests beyond get 503,
    // unless their client holds less than its share.
    qint64 maxBufferedBytes = 256 * 1024 * 1024;
    // Bytes of unfinished requests one client address may hold (four largest bodies).
    qint64 maxBufferedBytesPerClient = 4 * (maxBodyBytes + 64 * 1024);
    // Open connections (HTTP and push sockets); lowered at start to fit the open-files limit. At
    // the cap those that have not signed in give way first (the oldest first, one whose request
    // waits for its answer last), then signed-in plain ones (the client address holding the most
    // gives up its quietest one); signed-in push sockets never.
    int maxConnections = 10000;
    // Push sockets of one login (its oldest gives way to a new one) and of one company (one more
    // is refused).
    int maxPushSocketsPerLogin = 8;
    int maxPushSocketsPerCompany = 512;
    // The part of maxConnections (in percent) that signed-in push sockets of all companies may
    // hold together; the rest stays for requests and sign-ins. Once they hold it, each company's
    // share is that part divided evenly among the companies holding push sockets: one over its
    // share is refused, and a company under its share takes the newest socket of the company
    // furthest over its own.
    int maxPushConnectionsPercent = 90;
    // An authenticated push socket that sends nothing for this long is closed; clients ping every
    // 20 seconds.
    std::chrono::milliseconds pushIdleTimeout = std::chrono::seconds(60);
    // Unsent bytes of one push socket, of the sockets of one login, and of one company (a message
    // several of them hold counted once): beyond, the socket furthest behind is closed (its client
    // reconnects and reloads).
    qint64 maxPushBacklogBytes = 16 * 1024 * 1024;
    qint64 maxPushBacklogBytesPerLogin = 32 * 1024 * 1024;
    qint64 maxPushBacklogBytesPerCompany = 128 * 1024 * 1024;
    // Frames read from push sockets, per second: of one socket, of one login's sockets together
    // and of one company's (a frame counts one, and one more for each KiB of its payload; each
    // may take two seconds' worth at once). Frames beyond wait in their connections (see PushIntake).
    double pushFramesPerSecond = 10;
    double pushFramesPerSecondPerLogin = 40;
    double pushFramesPerSecondPerCompany = 400;
    // Signed-in requests per user and minute.
    int userRequestsPerMinute = 600;
    // Threads that hash and check passwords beside the event loop.
    int passwordWorkers = 2;
    // The cost of a new password hash (Argon2id): its passes over memory and the memory, in bytes
    // (libsodium's "interactive" cost). A stored hash is checked at the cost written in it. It is
    // one setting of the process, which the last service started sets.
    unsigned long long passwordHashPasses = 2;
    size_t passwordHashMemory = 64 * 1024 * 1024;
    qint64 maxFrameBytes = 64 * 1024;
    std::chrono::milliseconds cursorIdle = std::chrono::minutes(10);
    // How long the answer of a write sent with an id of its sender's (header "Idempotency-Key") is
    // kept, so that the write sent again is answered as it was the first time; the housekeeping then
    // removes it. The program sends a write again only while the form it came from waits for its
    // answer (its retries, the user pressing again): minutes, not a day.
    std::chrono::milliseconds sentWritesKept = std::chrono::hours(24);
    // How often the housekeeping runs (Service::housekeeping).
    std::chrono::milliseconds housekeepingEvery = std::chrono::minutes(1);
    // What one list cursor may keep between pages (its position and condition; see
    // PageSource::footprint): a list whose cursor would keep more is refused as "bad_query".
    qint64 maxCursorBytes = 2 * 1024 * 1024;
    // What the cursors kept in the instance's memory (without --database) hold together: beyond,
    // the user holding the most gives up its oldest cursor.
    qint64 maxCursorBytesTotal = 64 * 1024 * 1024;
    // The time a connection has to sign in: a push socket that has sent no valid token by then,
    // and a plain connection that has waited this long for a request without having sent one with
    // a valid token, is closed.
    std::chrono::milliseconds socketAuthTimeout = std::chrono::seconds(10);
    // How often an instance on a shared database checks the connection it receives pushes on.
    std::chrono::milliseconds pushListenProbe = std::chrono::seconds(2);
    int publicRequestsPerMinute = 120;
    AccountLimits accounts;
    // An operator command to run instead of serving (see OperatorCommands).
    QString liftCodeLockOf;
    QString resetPasswordOf;

    // A request not answered within this long is answered "busy" (a file download 503), and
    // nothing of it is stored. On a shared database also how long a statement, a wait for a lock
    // or a transaction left idle may last.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
    // What the ledger's read cache keeps in all (LedgerReadCache), in bytes of the heap; one company
    // keeps a quarter of it at most.
    qint64 ledgerReadCacheBytes = 128 * 1024 * 1024;
    // Threads that run the store work of requests beside the event loop, each with a connection
    // of its own; a company's reads run one at a time and so do its writes, beside each other (on
    // SQLite, writes also run one at a time, on one more thread).
    int storeWorkers = 4;

    // Parses the program's arguments (arguments[0] is the program). On a fault returns nothing
    // and sets error to a message for the user.
    static std::optional<Config> fromArguments(const QStringList &arguments, QString *error);

    bool usesTls() const { return !tlsCert.isEmpty(); }
    // The shared database with the service's time-outs (valid when database is set).
    PostgresAddress postgresAddress() const;
    static QString defaultDataDir();
};

#pragma once

#include "account_limits.h"

#include <chrono>
#include <optional>
#include <QHostAddress>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The service's settings: the command-line options and a few limits that tests may shorten.
//   corvana-service [--data DIR] [--listen HOST:PORT] [--public-url URL]
//                   [--tls-cert FILE --tls-key FILE] [--page-size N] [--outbox]
struct Config
{
    QString dataDir;
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 8080;
    QString publicUrl; // empty: the address the service listens on
    QString tlsCert;
    QString tlsKey;
    int pageSize = 1000;
    bool outbox = false;
    // The language tables whose registration texts "send_unsecure_sms" accepts; empty: the tables
    // built into the service.
    QString localeDir;

    qint64 maxBodyBytes = 8 * 1024 * 1024;
    // The largest stored file; below the body limit, so that a Base64 upload can reach it too.
    qint64 maxFileBytes = 6 * 1024 * 1024;
    qint64 maxFrameBytes = 64 * 1024;
    std::chrono::milliseconds cursorIdle = std::chrono::minutes(10);
    std::chrono::milliseconds socketAuthTimeout = std::chrono::seconds(10);
    int publicRequestsPerMinute = 120;
    AccountLimits accounts;

    // Parses the program's arguments (arguments[0] is the program). On a fault returns nothing
    // and sets error to a message for the user.
    static std::optional<Config> fromArguments(const QStringList &arguments, QString *error);

    bool usesTls() const { return !tlsCert.isEmpty(); }
    static QString defaultDataDir();
};

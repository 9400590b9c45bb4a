#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// Plain downloads of stored files (a PDF, a picture) by their address: a GET without the sign-in
// token, answered with the raw bytes. Only http and https addresses are fetched, so an address can
// never read a local file.
class WebDownload
{
public:
    // The bytes, or an empty array and the failure's text.
    using Done = std::function<void(const QByteArray &bytes, const QString &error)>;

    static bool isWebAddress(const QUrl &url);

    // Calls `done` later with the body of a 2xx answer, unless `context` is gone by then. A transfer
    // idle for 30 seconds fails.
    static void get(const QUrl &url, QObject *context, Done done);
};

#pragma once

#include <QObject>

// The service with a TLS certificate: "/run" over HTTPS and the push channel over WSS.
class TlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesRunAndPushOverTls();
};

#pragma once

#include <QObject>
#include <QSslCertificate>
#include <QTemporaryDir>

// The service with a TLS certificate: "/run" over HTTPS and the push channel over WSS.
class TlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void servesRunAndPushOverTls();
    void stalledHandshakesLeaveRoomForClients();

private:
    QTemporaryDir m_dir;
    QString m_cert;
    QString m_key;
    QSslCertificate m_certificate;
};

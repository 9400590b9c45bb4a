#include "test_server.h"

#include "server/server.h"

#include <QTest>

void TestServer::folders()
{
    QSKIP("waiting for the service's file store");
}

void TestServer::base64Upload()
{
    QSKIP("waiting for the service's file store");
}

void TestServer::multipartUpload()
{
    QSKIP("waiting for the service's file store");
}

void TestServer::moveAndRemove()
{
    QSKIP("waiting for the service's file store");
}

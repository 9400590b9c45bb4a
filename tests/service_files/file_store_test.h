#pragma once

#include "test_service.h"

#include <QObject>

// The document store end to end: real service, real HTTP and WebSocket.
class FileStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void rootsAndFolders();
    void uploadAndDownload();
    void samePictureTwice();
    void recursiveListing();
    void moveFolderWithChildren();
    void renameKeepsLocation();
    void removeToTrash();
    void recolour();
    void servedTypes_data();
    void servedTypes();
    void blobFolderHoldsNoClientNames();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};

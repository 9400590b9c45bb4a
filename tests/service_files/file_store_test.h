#pragma once

#include <QObject>

// The document store end to end: real service, real HTTP and WebSocket.
class FileStoreTest : public QObject
{
    Q_OBJECT

private slots:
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
};

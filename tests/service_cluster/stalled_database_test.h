#pragma once

#include <QObject>

// A database that stops answering altogether (its processes stopped): every request, a file's
// download and an upload included, is answered by its deadline, as "busy" (a download with 503),
// and a write answered so stores nothing once the database goes on.
class StalledDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void everyRequestIsAnsweredBusyInTime();
};

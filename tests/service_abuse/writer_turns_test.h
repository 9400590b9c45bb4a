#pragma once

#include <QObject>

// One company's heavy writes against another's on SQLite, where every company's writes take turns
// on one writer: a write answered "internal" at its deadline stops there and lets the next one
// write, and the other company's small writes go on between the heavy ones. A write lock held
// outside the service makes the store busy, not broken.
class WriterTurnsTest : public QObject
{
    Q_OBJECT

private slots:
    void timedOutWriteReleasesTheWriter();
    void writeLockHeldOutsideAnswersBusy();
};

#pragma once

#include <QObject>

// A stranger within every limit of its addresses does not keep other people out: not by
// flooding sign-ins, nor by guessing at the one-time codes sent to someone else.
class LockOutTest : public QObject
{
    Q_OBJECT

private slots:
    void signInFloodLeavesOthersIn();
    void rightPasswordsShareTheWorkers();
    void strangerCannotVoidTheOwnersCodes();
};

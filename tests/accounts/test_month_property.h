#pragma once

#include <QObject>
#include <QTemporaryDir>

// Random ledger writes made elsewhere while the program shows an account's month and an employee's
// month: after each write both show what a fresh load of the month shows, without loading, and the
// service's balances equal a recomputation from scratch.
class TestMonthProperty : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void shownMonthsFollowRandomWrites_data();
    void shownMonthsFollowRandomWrites();

private:
    QTemporaryDir m_settingsDir;
};

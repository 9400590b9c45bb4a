#pragma once

#include <QObject>

// What two instances on one database must agree on: list cursors, the rate and sign-in limits,
// one-time codes, sign-in tokens and stored files, each company seeing only its own.
class SharedStateTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesContinueOnEitherInstance_data();
    void pagesContinueOnEitherInstance();
    void keptConditionsMatchAlike_data();
    void keptConditionsMatchAlike();
    void cursorsStayWithTheirOwner_data();
    void cursorsStayWithTheirOwner();
    void limitsCountOnEveryInstance_data();
    void limitsCountOnEveryInstance();
    void codeFromOneInstanceRegistersOnTheOther();
    void tokensServeBothInstances();
    void filesStoredOnOneDownloadOnTheOther();
    void lostConnectionIsOpenedAgain();
};

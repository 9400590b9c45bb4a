#pragma once

#include "account_steps.h"

#include "test_service.h"
#include <memory>

#include <QObject>

// The forgotten-password code and the password reset.
class PasswordResetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resetWithTheCode_data();
    void resetWithTheCode();
    void spentCodesAreRefused_data();
    void spentCodesAreRefused();
    void expiredCodeIsRefused();
    void messagesAreCountedPerAccount_data();
    void messagesAreCountedPerAccount();
    void newestCodeIsTheOneToType_data();
    void newestCodeIsTheOneToType();
    void failuresAreErrorObjects_data();
    void failuresAreErrorObjects();
    void entriesOfTheEarlierReleaseAreRead();

private:
    void start(std::chrono::milliseconds codeLifetime = std::chrono::minutes(15));
    // Asks for a reset code by e-mail and answers the code the outbox received.
    QString requestCode();
    // Resets the password by e-mail with code.
    TestClient::Reply reset(const QString &code);

    std::unique_ptr<TestService> m_service;
    AccountSteps::Manager m_manager;
};

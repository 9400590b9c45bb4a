#pragma once

#include "account_steps.h"

#include "test_service.h"
#include <memory>

#include <QObject>

// Manager and sub-user sign-in, the roles a sub-user receives, and tokens that must be refused.
class SignInTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void wrongCredentials_data();
    void wrongCredentials();
    void subUserRoles_data();
    void subUserRoles();
    void passiveEmployeeIsRefused();
    void badTokensAreRefused_data();
    void badTokensAreRefused();

private:
    std::unique_ptr<TestService> m_service;
    AccountSteps::Manager m_manager;
};

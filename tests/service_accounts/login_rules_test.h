/*
 * Declares the QtTest cases for who may read, write and receive "login", "settings" and
 * "local_sync" records. QtTest calls initTestCase once before the first case and cleanupTestCase
 * after the last, so the service, the manager and both sub-users kept in the fields are shared by
 * every case.
 */
#pragma once

#include "account_steps.h"

#include "test_service.h"
#include <memory>

#include <QObject>

// Who may read, write and receive "login", "settings" and "local_sync" records.
class LoginRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void ownRecordKeepsEverythingButNameAndImage();
    void ownRecordSavedFromAStaleCopyConflicts();
    void ownRecordWithoutRevisionConflicts_data();
    void ownRecordWithoutRevisionConflicts();
    void subUserCannotWriteOtherLogins();
    void loginsReadByWhom_data();
    void loginsReadByWhom();
    void managerWritesLogins();
    void shortPasswordsAreRefused_data();
    void shortPasswordsAreRefused();
    void loginPushesReachManagersAndOwner();
    void settingsAreForManagers();
    void shiftTemplatesStayWithTheirOwner();

private:
    // A sub-user made by addSubUser with the given roles, kept with its id, e-mail and the token
    // it signs in with.
    struct SubUser
    {
        QString id;
        QString email;
        QByteArray token;
    };
    SubUser addSubUser(const QString &email, const QJsonArray &roles);
    QByteArray signIn(const QString &email, const QString &password);

    std::unique_ptr<TestService> m_service;
    AccountSteps::Manager m_manager;
    SubUser m_first;
    SubUser m_second;
};

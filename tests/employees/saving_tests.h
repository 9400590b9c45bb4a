#pragma once

#include "shell/controls/custom_snack_bar.h"

#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class Corvana;
class DelayingProxy;
class RequestRecorder;
class TestService;

// The employee form in the signed-in program against the real service, its requests passing a
// recording proxy.
class TestEmployeeSaving : public QObject
{
    Q_OBJECT
public:
    TestEmployeeSaving();
    ~TestEmployeeSaving() override;

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void createdEmployeeComesBackByPush();
    void editRemovingPhotoStoresNoImage();
    void editKeepsServiceBalance();
    void phoneSaveSendsOnce();
    // Stops the service: the last test.
    void failedSaveKeepsEverything();

private:
    // Stores an employee through the service's own action (its push reaches the program).
    QJsonObject storeDirectly(const QJsonObject &record);

    QTemporaryDir m_settingsDir;
    CustomSnackBar m_snackBar;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<Corvana> m_root;
    QByteArray m_token;
};

#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class SignInFixture;

// The employee form in the signed-in program against the real service, its requests and pushes
// passing a recording proxy.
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
    void datesStoredAsShown();
    void photoTapCropsAndUploads();
    void editRemovingPhotoStoresNoImage();
    void editKeepsServiceBalance();
    void phoneSaveSendsOnce();
    // Stops the service: the last test.
    void failedSaveKeepsEverything();

private:
    // Stores an employee through the service's own action (its push reaches the program).
    QJsonObject storeDirectly(const QJsonObject &record);

    std::unique_ptr<SignInFixture> m_fixture;
    QTemporaryDir m_pictures;
};

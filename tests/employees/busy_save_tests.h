#pragma once

#include <QObject>

#include <memory>

class SignInFixture;

// The employee form in the signed-in program against a service too busy to store it in time: the
// save is answered "busy", and the program says so in the user's language, asking to try again,
// with the form and its input kept and nothing stored.
class TestEmployeeBusySave : public QObject
{
    Q_OBJECT
public:
    TestEmployeeBusySave();
    ~TestEmployeeBusySave() override;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void busySaveAsksToTryAgain_data();
    void busySaveAsksToTryAgain();

private:
    std::unique_ptr<SignInFixture> m_fixture;
};

#pragma once

#include "sign_in_fixture.h"

#include <QObject>

#include <memory>

// The dashboard page, its profile menu and the settings page after a real sign-in.
class TestDashboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // crop_tests.cpp
    void croppedUploadBytes_data();
    void croppedUploadBytes();
    void cropWheelDirections_data();
    void cropWheelDirections();
    void cropDialogStoresThePicture();


private:
    std::unique_ptr<SignInFixture> m_fixture;
};

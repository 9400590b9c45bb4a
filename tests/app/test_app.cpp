#include "test_app.h"

#include "app/corvana.h"
#include "app/splash_screen.h"
#include "server/server.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "sign_in_stand_in.h"
#include "test_program.h"
#include "test_service.h"
#include "top_level_widgets.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTest>

void TestApp::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    setNotifier(&m_snackBar);
    Corvana::setSignInScreens([] { return new SignInStandIn; });
}

void TestApp::cleanupTestCase()
{
    setNotifier(nullptr);
}

void TestApp::init()
{
    m_service = std::make_unique<TestService>();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_service->url(), &error));
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
}

void TestApp::cleanup()
{
    SplashScreen::setAutoSignIn({});
    Clock::reset();
    // The root goes before the remaining top-level widgets and before the service it talks to.
    m_root.reset();
    deleteTopLevelWidgets();
    m_service.reset();
}

Corvana *TestApp::openRoot()
{
    m_root = std::make_unique<Corvana>();
    m_root->setGeometry(0, 0, 1280, 800);
    m_root->show();
    if (!QTest::qWaitForWindowExposed(m_root.get()))
        return nullptr;
    return m_root.get();
}

void TestApp::writePublishedVersions(const QByteArray &json)
{
    QFile file(m_service->dataDir() + QStringLiteral("/cv_versions.json"));
    // QVERIFY in a helper only returns from the helper, so the calling test carries on after a
    // failed open.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

CORVANA_QTEST_MAIN(test_app, TestApp)

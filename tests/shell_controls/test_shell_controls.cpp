/*
 * Provides the shared fixture for the TestShellControls cases, whose bodies are spread over the
 * other test files. Settings and fonts are set up once. Before each case a fresh, exposed 1280×800
 * host window is registered with WindowHost, and after the case it is torn down together with the
 * clock.
 */
#include "test_shell_controls.h"

#include "shell/controls/toast_layer.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/clock.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

void TestShellControls::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
}

void TestShellControls::init()
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    m_host->move(40, 30);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    // Toasts and dialogs created by the cases attach to this window; the toast tests look up its
    // layer with ToastLayer::forHost.
    WindowHost::set(m_host.get());
}

void TestShellControls::cleanup()
{
    // Resets the clock first, so a case that moved it cannot change the next case's expiry times.
    // The host is then destroyed and the other top-level widgets are deleted.
    Clock::reset();
    m_host.reset();
    deleteTopLevelWidgets();
}

CORVANA_QTEST_MAIN(test_shell_controls, TestShellControls)

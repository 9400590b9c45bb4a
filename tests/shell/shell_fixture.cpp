/*
 * Resets the shared state each shell test starts from: INI user settings go to a temporary folder,
 * the store is cleared, and defaults, language, device type and roles are reset before the host
 * window is shown. Teardown cancels debounced work first, then deletes the host and leftover
 * top-level widgets.
 */
#include "shell_fixture.h"

#include "shell/home/home.h"
#include "shell/style/app_fonts.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QSettings>
#include <QVBoxLayout>

ShellFixture::ShellFixture()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
    deviceType().set(DeviceType::desktop);
    setUserRoles({});
    appDebouncer().cancelAll();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_host->show();
    // Only warns; the test still runs.
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        qWarning("the host window is not shown");
}

ShellFixture::~ShellFixture()
{
    appDebouncer().cancelAll();
    m_host.reset();
    deleteTopLevelWidgets();
    // Runs pending deleteLater deletions now, so nothing from this test outlives the fixture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LocalDB::instance().store().clear();
}

Home *ShellFixture::openHome()
{
    auto *home = new Home(m_host.get());
    m_host->layout()->addWidget(home);
    home->show();
    m_host->layout()->activate();
    return home;
}

void ShellFixture::dragBy(QWidget *widget, const QPoint &from, const QPoint &delta, int steps)
{
    // The pointer's path on the screen; the widget may move under it while it is dragged.
    const QPoint start = widget->mapToGlobal(from);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, widget->mapFromGlobal(start + delta * i / steps));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(start + delta));
}

void ShellFixture::click(QWidget *widget, const QPoint &at)
{
    // A null point, including an explicit (0, 0), clicks the widget's centre instead.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

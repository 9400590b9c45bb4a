#include "dashboard/home_screen.h"
#include "dashboard/home_screen_state.h"
#include "dashboard/profile_menu_widget.h"
#include "dashboard/profile_menu_widget_state.h"
#include "dashboard/settings/desktop_settings.h"
#include "dashboard/user_chip.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/navigator/navigator_menu.h"
#include "sign_in_fixture.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// The dashboard, its profile menu, the crop dialog and the settings page, saved as pictures in the
// light and the dark theme.
class TestDashboardScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void dashboardAtThreeWidths_data();
    void dashboardAtThreeWidths();
    void profileMenu_data();
    void profileMenu();
    void cropDialog();
    void settingsTabs_data();
    void settingsTabs();

private:
    void save(QWidget *widget, const QString &name);
    HomeScreen *dashboard() const;

    std::unique_ptr<SignInFixture> m_fixture;
    Home *m_home = nullptr;
};

void TestDashboardScreens::save(QWidget *widget, const QString &name)
{
    QTest::qWait(350);
    const QString path = QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1.png").arg(name);
    QVERIFY2(widget->grab().save(path), qPrintable(path));
}

HomeScreen *TestDashboardScreens::dashboard() const
{
    return qobject_cast<HomeScreen *>(m_home->pageArea()->page(0));
}

void TestDashboardScreens::initTestCase()
{
    m_fixture = std::make_unique<SignInFixture>();
    m_home = m_fixture->signInAsManager();
    QVERIFY(m_home);
    companyData().insert(QStringLiteral("companyName"), QStringLiteral("Yılmaz Yapı İnşaat"));
    hasNewVersion().set(true);
    // Teal: one of the swatches, so the settings show a marked one.
    settings().setThemeColor(0xff009688);
}

void TestDashboardScreens::cleanupTestCase()
{
    hasNewVersion().set(false);
    m_fixture.reset();
}

void TestDashboardScreens::dashboardAtThreeWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::newRow("dashboard_wide_light") << 1600 << false;
    QTest::newRow("dashboard_medium_dark") << 1280 << true;
    QTest::newRow("dashboard_narrow_light") << 1000 << false;
}

void TestDashboardScreens::dashboardAtThreeWidths()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    settings().setIsDarkMode(dark);
    m_home->state()->pageController().set(0);
    m_fixture->root()->resize(width, 860);
    QTRY_COMPARE(m_fixture->root()->width(), width);
    save(m_fixture->root(), QString::fromLatin1(QTest::currentDataTag()));
}

void TestDashboardScreens::profileMenu_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("editing");
    QTest::newRow("profile_menu_light") << false << false;
    QTest::newRow("profile_menu_dark") << true << false;
    QTest::newRow("profile_menu_editing_light") << false << true;
    QTest::newRow("profile_menu_editing_dark") << true << true;
}

void TestDashboardScreens::profileMenu()
{
    QFETCH(bool, dark);
    QFETCH(bool, editing);
    settings().setIsDarkMode(dark);
    m_home->state()->pageController().set(0);
    m_fixture->root()->resize(1280, 800);
    HomeScreen *page = dashboard();
    page->openProfileMenu();
    ProfileMenuWidget *menu = page->profileMenu();
    QVERIFY(menu);
    if (editing) {
        // An emptied name: the field with its message.
        menu->state().isEditingName.set(true);
        menu->state().nameText.set(QString());
        menu->state()._saveProfile();
    }
    save(m_fixture->root(), QString::fromLatin1(QTest::currentDataTag()));
    page->state().popupController.close();
}

void TestDashboardScreens::cropDialog()
{
    settings().setIsDarkMode(false);
    QTemporaryDir dir;
    QImage photo(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 1000);
    sky.setColorAt(0, QColor(0x4f, 0x9d, 0xe0));
    sky.setColorAt(1, QColor(0xf2, 0xc1, 0x6b));
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(QColor(0x5d, 0x4b, 0x3a));
    painter.drawRect(300, 500, 400, 500);
    painter.drawRect(900, 300, 300, 700);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("santiye.jpg"));
    QVERIFY(photo.save(path));
    setImageFileChooser([path](QWidget *) { return path; });
    ImageCropDialog *dialog =
        pickCropAndUploadImage(nullptr, 320, {}, QStringLiteral("employee_images"), 320);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    save(dialog, QStringLiteral("crop_dialog"));
    dialog->close();
    setImageFileChooser({});
}

void TestDashboardScreens::settingsTabs_data()
{
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("dark");
    QTest::newRow("settings_local_light") << false << false;
    QTest::newRow("settings_local_dark") << false << true;
    QTest::newRow("settings_company_light") << true << false;
    QTest::newRow("settings_company_dark") << true << true;
}

void TestDashboardScreens::settingsTabs()
{
    QFETCH(bool, company);
    QFETCH(bool, dark);
    settings().setIsDarkMode(dark);
    m_fixture->root()->resize(1280, 800);
    m_home->state()->pageController().set(8);
    auto *page = qobject_cast<DesktopSettings *>(m_home->pageArea()->page(8));
    QVERIFY(page);
    QTest::mouseClick(page->tiles().at(company ? 1 : 0), Qt::LeftButton);
    save(m_fixture->root(), QString::fromLatin1(QTest::currentDataTag()));
}

QTEST_MAIN(TestDashboardScreens)
#include "test_dashboard_screens.moc"

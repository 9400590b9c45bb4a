/*
 * Captures screenshots of the project drop-down field and its popup, once in the dark theme and
 * once in the light theme. initTestCase points user settings at a temporary directory, loads the
 * fonts, gives the user the manager role and fills the shared project list with four projects. For
 * each data row, picker applies the theme and builds two fields in one window: one created with
 * std::nullopt and one pointing at an id that is in no project. It captures both fields, opens the
 * first field's popup and captures the whole window, then captures the popup after a search.
 * cleanup deletes any top-level widgets left over, so each row starts with none.
 */
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "project_widgets/project_select_popup.h"
#include "records/project_model.h"
#include "screen_capture.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The project field and its dialog photographed in a virtual X server, in the dark and the light theme.
class TestProjectPickerScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    // Supplies the "dark" flag to picker, so each capture is taken once per theme.
    void picker_data();
    void picker();

private:
    // Holds the INI settings written during the test; the directory is removed when the test
    // object is destroyed.
    QTemporaryDir m_settingsDir;
};

namespace {

// Captures the widget's area in global screen coordinates, grown by `margin` on every side; for
// example, a 360 px wide field with margin 4 gives a 368 px wide image.
void shoot(const QWidget *widget, const QString &name, int margin = 0)
{
    screenArea(
        QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).adjusted(-margin, -margin, margin, margin),
        name);
}

// Builds a project whose id is "projects/" followed by the key, so key "2" gives "projects/2", the
// id the picker test stores as last selected.
std::shared_ptr<ProjectModel> ownedProject(const QString &key, const QString &name, const QString &owner)
{
    return std::make_shared<ProjectModel>(
        ProjectModel{.id = "projects/" + key, .key = key, .name = name, .owner = owner});
}

} // namespace

void TestProjectPickerScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Must run before anything reads QSettings, so that no settings are written outside the
    // temporary directory.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    setUserRoles({QStringLiteral("manager")});
    // The four projects include an empty owner, a long name and non-ASCII letters.
    projectList().replaceAll(
        {ownedProject("1", "köprü onarımı", "karayolları müdürlüğü"),
         ownedProject("2", "okul binası ek derslikler ve spor salonu inşaatı", "milli eğitim"),
         ownedProject("3", "özüçş konutları", ""), ownedProject("4", "depo", "ayşe yılmaz")});
}

void TestProjectPickerScreens::cleanup()
{
    deleteTopLevelWidgets();
}

void TestProjectPickerScreens::picker_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestProjectPickerScreens::picker()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    // The theme is applied before any widget is built, so the fields are created with the row's
    // colours.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    // The last selected id is stored before the fields are constructed, since the first field is
    // given no id of its own.
    settings().setLastSelectedProjectId(QStringLiteral("projects/2"));

    QWidget window;
    window.move(20, 20);
    window.resize(900, 720);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    auto *chosen =
        new ProjeSecDropDownWidget([](const ProjectSelectPopup::Project &) {}, std::nullopt, &window);
    auto *empty = new ProjeSecDropDownWidget([](const ProjectSelectPopup::Project &) {},
                                             QStringLiteral("projects/none"), &window);
    chosen->setFixedWidth(360);
    empty->setFixedWidth(360);
    column->addWidget(chosen);
    column->addWidget(empty);
    column->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowHost::set(&window);
    // Gives the window time to finish painting before the first capture.
    QTest::qWait(200);
    shoot(chosen, QStringLiteral("project_field") + suffix, 4);
    shoot(empty, QStringLiteral("project_field_empty") + suffix, 4);

    chosen->showPopup();
    ProjectSelectPopup *popup = chosen->popup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(300);
    shoot(&window, QStringLiteral("project_picker") + suffix);
    // "zzz" occurs in none of the four project names or owners, so the popup's empty search result
    // is what gets captured.
    QTest::keyClicks(popup->searchField(), QStringLiteral("zzz"));
    QTest::qWait(100);
    shoot(popup, QStringLiteral("project_picker_empty") + suffix);
    popup->close();
    // `window` is a local that is destroyed when this function returns, so the host is cleared to
    // keep no pointer to it.
    WindowHost::set(nullptr);
}

CORVANA_QTEST_MAIN(test_project_picker_screens, TestProjectPickerScreens)
#include "test_project_picker_screens.moc"

/*
 * Tests for the home frame: side bar entries filtered by the user's role keys, a page area that
 * keeps only the current page and its neighbours, the side bar's width and dark-mode buttons with
 * their stored settings, the contrast of a selected icon, windows lying above the side bar, and
 * texts that follow a language change. Each test opens a frame through m_fixture->openHome() and
 * reads shared controllers (sidebarXController, mdiController, settings) that outlive a single
 * frame. The helpers in the anonymous namespace turn the frame's state into plain values, so a
 * whole menu or a stored flag can be checked with one comparison.
 */
#include "test_shell.h"

#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_colors.h"
#include "shell/home/side_bar_entry.h"
#include "shell/home/sidebar_x_controller.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/page_entrance.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Collects the label of the item behind each side bar entry, in side bar order, so the shown menu
// compares as one list.
QStringList entryLabels(const Home *home)
{
    QStringList labels;
    for (const SideBarEntry *entry : home->sideBar()->entries())
        labels.append(entry->item().label);
    return labels;
}

// Answers the index of the first selected entry, or -1 when none is selected, as in the "dashboard
// hidden" row below.
int highlighted(const Home *home)
{
    const QList<SideBarEntry *> &entries = home->sideBar()->entries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->isSelected())
            return i;
    return -1;
}

// Reads the settings back as the local store holds them, JSON text under
// ApplicationSettings::storeKey; text that is missing or not a JSON object gives an empty object,
// so a lookup in it yields an undefined value.
QJsonObject storedSettings()
{
    return QJsonDocument::fromJson(
               LocalDB::instance().store().value(ApplicationSettings::storeKey).toString().toUtf8())
        .object();
}

// Assumes the page has a label named "navigatorTitle"; the result of findChild is used without a
// check.
QString pageTitle(const QWidget *page)
{
    return page->findChild<QLabel *>(QStringLiteral("navigatorTitle"))->text();
}

} // namespace

// An empty role list and the "manager" key both give all nine entries; "see_" keys pick single
// entries; a list that matches no entry gives an empty side bar.
void TestShell::sideBarEntriesFollowRoles_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("labels");
    // The full menu in side bar order; "Ayarlar" is ninth, so its page sits at index 8 of the page
    // area.
    const QStringList all{"Ana Sayfa", "Tallet Yaz", "Personeller", "Projeler", "Yükleniciler",
                          "Ajanda",    "Belgelerim", "Muhasebe",    "Ayarlar"};
    QTest::newRow("no role keys") << QStringList() << all;
    QTest::newRow("manager") << QStringList{"user", "manager"} << all;
    QTest::newRow("projects and settings")
        << QStringList{"see_projects", "see_settings"} << QStringList{"Projeler", "Ayarlar"};
    // Neither "user" nor "menu_access_projects" picks an entry, so the side bar stays empty and
    // the test ends after the dashboard check.
    QTest::newRow("no matching key") << QStringList{"user", "menu_access_projects"} << QStringList();
}

void TestShell::sideBarEntriesFollowRoles()
{
    QFETCH(QStringList, roles);
    QFETCH(QStringList, labels);
    // The roles are set before the frame opens, so the entries checked are the ones the new frame
    // starts with.
    setUserRoles(roles);
    Home *home = m_fixture->openHome();
    QCOMPARE(entryLabels(home), labels);
    // The frame opens on the dashboard whatever is shown.
    QCOMPARE(home->pageArea()->currentIndex(), 0);
    QVERIFY(home->pageArea()->page(0)->isVisible());
    // An empty side bar has no entry to click.
    if (labels.isEmpty())
        return;

    // The last entry is "Ayarlar" in every non-empty row. Its page is index 8 even in the
    // two-entry row, so page indices follow the full menu and not the shown entries.
    ShellFixture::click(home->sideBar()->entries().last());
    QCOMPARE(home->pageArea()->currentIndex(), 8);
    QCOMPARE(pageTitle(home->pageArea()->page(8)), QStringLiteral("Ayarlar"));
    QVERIFY(home->pageArea()->page(8)->isVisible());
    // The highlight and the shared selected index count shown entries instead: 8 with all nine
    // entries, 1 in the "projects and settings" row.
    QCOMPARE(highlighted(home), labels.size() - 1);
    QCOMPARE(sidebarXController().selectedIndex().value(), labels.size() - 1);
}

// At the start only the dashboard and its neighbour (pages 0 and 1) exist. A jump to 5 builds 4, 5
// and 6 and drops everything else.
void TestShell::jumpKeepsOnlyNeighbours()
{
    Home *home = m_fixture->openHome();
    PageArea *area = home->pageArea();
    QPointer<QWidget> dashboard = area->page(0);
    QVERIFY(dashboard && area->page(1) && !area->page(2));
    home->state()->pageController().set(5);
    // For i from 0 to 8, a page must exist exactly when i is 4, 5 or 6.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(area->page(i) != nullptr, i >= 4 && i <= 6);
    // The left page is hidden at once but destroyed only later, so QTRY_VERIFY waits for the
    // QPointer to clear.
    QVERIFY(dashboard && dashboard->isHidden());
    QTRY_VERIFY(!dashboard);
    QCOMPARE(pageTitle(area->page(5)), QStringLiteral("Ajandalar"));
    // A newly built page plays an entrance that ends by itself, which the QTRY_VERIFY below waits
    // for.
    QVERIFY(PageEntrance::isRunning(area->page(5)));
    QTRY_VERIFY(!PageEntrance::isRunning(area->page(5)));

    // A kept neighbour shows at once, without a new entrance.
    QWidget *documents = area->page(6);
    home->state()->pageController().set(6);
    QCOMPARE(area->page(6), documents);
    QVERIFY(!PageEntrance::isRunning(documents));
    // Moving to 6 builds page 7 and drops page 4, keeping the window of neighbours around the
    // current page.
    QVERIFY(area->page(7) && !area->page(4));
}

// A handler running inside the dashboard switches to page 5. The dashboard must outlive set(),
// because the handler's code still runs in an object it owns.
void TestShell::pageMayLeaveForAFarPageFromItsOwnHandler()
{
    Home *home = m_fixture->openHome();
    QPointer<QWidget> dashboard = home->pageArea()->page(0);
    // A control on the dashboard that opens a far page, as a summary card does.
    auto *link = new QObject(dashboard);
    bool aliveAfterSwitch = false;
    QObject::connect(link, &QObject::objectNameChanged, link, [&] {
        home->state()->pageController().set(5);
        // Checked right after set() returns, while still inside the handler.
        aliveAfterSwitch = !dashboard.isNull();
    });
    link->setObjectName(QStringLiteral("pressed"));
    // The page is gone from the area at once, but its widget is destroyed only after the handler
    // has returned.
    QVERIFY(aliveAfterSwitch);
    QCOMPARE(home->pageArea()->currentIndex(), 5);
    QVERIFY(!home->pageArea()->page(0));
    QTRY_VERIFY(!dashboard);
}

// Collapsing stores isSidebarExpanded as false at once, while the width itself moves there over
// time.
void TestShell::widthButtonCollapsesAndStores()
{
    Home *home = m_fixture->openHome();
    SideBar *bar = home->sideBar();
    QCOMPARE(bar->width(), SideBar::kExtendedWidth);
    ShellFixture::click(bar->widthButton());
    QCOMPARE(storedSettings().value(QStringLiteral("isSidebarExpanded")), QJsonValue(false));
    // Right after the click the bar is still wider than collapsed, so the width is animated and
    // not set.
    QVERIFY(bar->width() > SideBar::kCollapsedWidth);
    QTRY_COMPARE(bar->width(), SideBar::kCollapsedWidth);
    // The page area takes the room (once the layout has followed the bar's last step).
    QTRY_COMPARE(home->pageArea()->x(), SideBar::kCollapsedWidth);
    ShellFixture::click(bar->widthButton());
    QTRY_COMPARE(bar->width(), SideBar::kExtendedWidth);
    QCOMPARE(storedSettings().value(QStringLiteral("isSidebarExpanded")), QJsonValue(true));
}

void TestShell::darkModeButtonTogglesAndSaves()
{
    // The settings are shared across the run, so the test records the starting mode and checks
    // each toggle against it.
    const bool first = settings().isDarkMode();
    // The test ties the setting to the theme itself. The host is the connection's context, so the
    // connection ends when the host is destroyed.
    QObject::connect(&settings(), &ApplicationSettings::themeModeChanged, m_fixture->host(),
                     [](bool dark) { Theme::instance().apply(Theme::scheme().seed, dark); });
    Home *home = m_fixture->openHome();
    QToolButton *button = home->sideBar()->darkModeButton();
    ShellFixture::click(button);
    QCOMPARE(settings().isDarkMode(), !first);
    QCOMPARE(Theme::scheme().dark, !first);
    QCOMPARE(storedSettings().value(QStringLiteral("isDarkMode")), QJsonValue(!first));
    ShellFixture::click(button);
    QCOMPARE(Theme::scheme().dark, first);
    QCOMPARE(storedSettings().value(QStringLiteral("isDarkMode")), QJsonValue(first));
}

// Four seeds, each in dark and light, give eight rows.
void TestShell::selectedIconStandsOut_data()
{
    QTest::addColumn<QColor>("seed");
    QTest::addColumn<bool>("dark");
    const QList<std::pair<const char *, QColor>> seeds{{"default blue", QColor(0x00, 0x9f, 0xe3)},
                                                       {"purple", QColor(0x67, 0x3a, 0xb7)},
                                                       {"yellow", QColor(0xff, 0xeb, 0x3b)},
                                                       {"teal", QColor(0x00, 0x96, 0x88)}};
    for (const auto &[name, seed] : seeds) {
        QTest::addRow("%s, dark", name) << seed << true;
        QTest::addRow("%s, light", name) << seed << false;
    }
}

void TestShell::selectedIconStandsOut()
{
    QFETCH(QColor, seed);
    QFETCH(bool, dark);
    // Fixes the scale: black on white gives 21, the top of the usual contrast-ratio scale, so the
    // 3.0 threshold below is read on that scale.
    QCOMPARE(SideBarColors::contrastRatio(Qt::black, Qt::white), 21.0);
    Theme::instance().apply(seed, dark);
    Home *home = m_fixture->openHome();
    // Each entry is clicked so that it is the selected one when its picture is grabbed.
    for (SideBarEntry *entry : home->sideBar()->entries()) {
        ShellFixture::click(entry);
        QVERIFY(entry->isSelected());
        const QImage picture = entry->grab().toImage();
        // The selection's colour at the line's inner end; the icon's at its strongest pixel.
        const int middle = picture.height() / 2;
        // The selection colour is sampled 20 pixels in from the entry's right edge, at mid-height.
        const QColor selection = picture.pixelColor(picture.width() - 20, middle);
        // Starts at 1, the ratio of a colour with itself. The loop then takes the highest ratio
        // over a box of 33 × 21 pixels (x 20 to 52, mid-height ± 10) where the icon lies.
        double strongest = 1;
        for (int y = middle - 10; y <= middle + 10; ++y)
            for (int x = 20; x <= 52; ++x)
                strongest =
                    std::max(strongest, SideBarColors::contrastRatio(picture.pixelColor(x, y), selection));
        // One pixel at 3.0 or more is enough. On failure the message names the label, the icon
        // colour, the selection colour and the best ratio found.
        QVERIFY2(strongest >= 3.0,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4")
                                .arg(entry->item().label, entry->item().iconColor.name(), selection.name())
                                .arg(strongest)));
    }
}

void TestShell::newHomeHighlightsShownPage_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<int>("position");
    // With no role keys the dashboard entry is first and highlighted; with only "see_projects" it
    // is not shown, so nothing is highlighted.
    QTest::newRow("dashboard shown") << QStringList() << 0;
    QTest::newRow("dashboard hidden") << QStringList{"see_projects"} << -1;
}

void TestShell::newHomeHighlightsShownPage()
{
    QFETCH(QStringList, roles);
    QFETCH(int, position);
    setUserRoles(roles);
    // An earlier home frame of the run left another entry highlighted.
    sidebarXController().selectedIndex().set(5);
    Home *home = m_fixture->openHome();
    QCOMPARE(highlighted(home), position);
    // The page area opens on the dashboard even when its entry is hidden.
    QCOMPARE(home->pageArea()->currentIndex(), 0);
}

void TestShell::windowsStayOverSideBarAcrossPages()
{
    Home *home = m_fixture->openHome();
    // Opens one 700 × 500 test form under key "k1" with reference key "TestForm1".
    mdiController().addWindow(QStringLiteral("k1"), new TestForm, QStringLiteral("TestForm1"), QString(),
                              QStringLiteral("Proje"), 700, 500);
    ResizableWindow *window = mdiController().windows().last();
    QTRY_VERIFY(window->isVisible());
    // Dragged over the side bar, it lies above it.
    QWidget *titleBar = window->findChild<QToolButton *>(QStringLiteral("windowClose"))->parentWidget();
    // The drag starts 30 by 20 pixels into the title bar and moves 350 pixels left, over the side
    // bar.
    ShellFixture::dragBy(titleBar, QPoint(30, 20), QPoint(-350, 0));
    // x = 60 lies on the side bar, and 100 pixels below the window's top lies inside the window.
    const QPoint overBar(60, window->y() + 100);
    QVERIFY(window->geometry().contains(overBar));
    // The widget hit at that point belongs to the window, so the window is above the bar both for
    // drawing and for clicks.
    QVERIFY(window->isAncestorOf(home->childAt(overBar)));
    // Changing the page keeps the window, its place above the bar, and the single entry in the
    // window list.
    home->state()->pageController().set(3);
    QVERIFY(window->isVisible());
    QVERIFY(window->isAncestorOf(home->childAt(overBar)));
    QCOMPARE(mdiController().windows().size(), 1);
}

// The shared controller serves whichever frame opened last. Windows of an earlier frame leave the
// list at once, but are destroyed only with that frame.
void TestShell::newHomeDropsEarlierWindows()
{
    Home *first = m_fixture->openHome();
    mdiController().addWindow(QStringLiteral("k1"), new TestForm, QStringLiteral("TestForm1"), QString(),
                              QStringLiteral("Proje"), 700, 500);
    QPointer<ResizableWindow> window = mdiController().windows().last();
    QCOMPARE(&mdiController(), first->windows());

    Home *second = m_fixture->openHome();
    QCOMPARE(&mdiController(), second->windows());
    // Opening the second frame empties the list, though the first window still exists until its
    // frame is deleted.
    QVERIFY(mdiController().windows().isEmpty());
    delete first;
    QVERIFY(!window);
    // Without a home frame no window opens.
    delete second;
    // With no frame left, addWindow opens nothing and destroys the form it was handed, so the
    // QPointer clears.
    QPointer<QWidget> form = new TestForm;
    mdiController().addWindow(QStringLiteral("k2"), form, QStringLiteral("TestForm2"), QString(),
                              QStringLiteral("Proje"), 700, 500);
    QVERIFY(mdiController().windows().isEmpty());
    QVERIFY(!form);
}

// Writes a translation table for en_US that translates only two texts into a temporary folder.
// Every other text keeps its Turkish wording after the switch.
void TestShell::homeFollowsLanguageChange()
{
    QTemporaryDir tables;
    QFile table(tables.filePath(QStringLiteral("en_US.json")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(R"({"L381": "Employees", "L413": "Projects"})");
    table.close();
    // The folder is set before the language is chosen, so the selection finds the new table.
    AppLocale::setTableFolder(tables.path());
    Home *home = m_fixture->openHome();
    home->state()->pageController().set(3);
    // Page 3 is built before the switch, so the check below covers a page already on screen.
    QCOMPARE(pageTitle(home->pageArea()->page(3)), QStringLiteral("Projeler"));

    AppLocale::selectLanguage(QStringLiteral("en_US"));
    // The side bar labels, tooltips and built page titles all change in place, without reopening
    // the frame.
    QCOMPARE(entryLabels(home).at(2), QStringLiteral("Employees"));
    QCOMPARE(home->sideBar()->entries().at(3)->toolTip(), QStringLiteral("Projects"));
    QCOMPARE(pageTitle(home->pageArea()->page(3)), QStringLiteral("Projects"));
    QCOMPARE(pageTitle(home->pageArea()->page(2)), QStringLiteral("Employees"));    // a kept neighbour
    QCOMPARE(pageTitle(home->pageArea()->page(4)), QStringLiteral("Yükleniciler")); // not in the table

    // Switching back restores the Turkish texts. Clearing the folder keeps later tests from
    // reading a table that goes away with the temporary directory.
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    AppLocale::setTableFolder({});
    QCOMPARE(entryLabels(home).at(2), QStringLiteral("Personeller"));
    QCOMPARE(pageTitle(home->pageArea()->page(3)), QStringLiteral("Projeler"));
}

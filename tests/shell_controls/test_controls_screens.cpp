/*
 * Renders the shared controls in one grid window and saves screenshots of it and of the popups it
 * opens, once for each of the dark and light rows. initTestCase points settings at a temporary
 * directory, loads the fonts, fixes the clock and fills the global record lists that the pickers
 * read. controls() applies the row's theme and builds the window. It types into the search bar,
 * then opens the sort menu, a context menu, the time list and the picker dialog one at a time,
 * capturing each one and closing it before the next. cleanup deletes the top-level widgets left
 * behind, so the second row starts from an empty screen.
 */
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "screen_capture.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "shell/controls/time_dropdown.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The shared controls photographed in a virtual X server, in the dark and the light theme.
class TestControlsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    // Supplies the two rows; controls() runs once per row, and every capture name ends in
    // _dark.png or _light.png to match.
    void controls_data();
    void controls();

private:
    // Holds the INI settings for the whole run and is removed with the test object, so the user's
    // own settings are neither read nor written.
    QTemporaryDir m_settingsDir;
};

namespace {

// Screen rectangle of a widget's client area: its top-left corner mapped to global coordinates,
// plus its size. This is the form screenArea takes, and the captures below widen it with
// adjusted() to take in a few pixels around the edges.
QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Replaces the global employee, account, project, contractor and project-contractor lists with a
// few records, so the pickers have rows to show. The ids accounts/other_revenues,
// project_contractors/1 and employees/1 are the ones the pickers below preselect.
void fillScreenLists()
{
    EmployeeModel ali;
    ali.id = QStringLiteral("employees/1");
    ali.name = QStringLiteral("ali can demir");
    ali.description = QStringLiteral("Kalıp ustası");
    EmployeeModel isik;
    isik.id = QStringLiteral("employees/2");
    isik.name = QStringLiteral("ışık kaya");
    employeeList().replaceAll({std::make_shared<EmployeeModel>(ali), std::make_shared<EmployeeModel>(isik)});
    accountsList().replaceAll(
        {std::make_shared<AccountModel>(
             AccountModel{.id = "accounts/main", .key = "main", .name = "ana kasa"}),
         std::make_shared<AccountModel>(
             AccountModel{.id = "accounts/other_revenues", .key = "other_revenues", .name = "gelir"}),
         std::make_shared<AccountModel>(AccountModel{
             .id = "accounts/bank", .key = "bank", .name = "banka hesabı", .defaultCurrency = "EUR"})});
    projectList().replaceAll({std::make_shared<ProjectModel>(
        ProjectModel{.id = "projects/1", .name = "köprü onarımı", .description = "Sakarya, 2. etap"})});
    contractorList().replaceAll({std::make_shared<ContractorModel>(
        ContractorModel{.id = "contractors/1", .name = "beton yapı ltd"})});
    // Link record that ties the project and the contractor above through their ids.
    projectContractorsList().replaceAll({std::make_shared<ProjectContractorsModel>(ProjectContractorsModel{
        .id = "project_contractors/1", .projectId = "projects/1", .contractorId = "contractors/1"})});
}

// Caption for a grid row, coloured by a style sheet with the onSurfaceVariant colour of the
// current scheme. It reads Theme::scheme() when it is created, so it has to be built after
// controls() applies the row's theme.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().onSurfaceVariant.name()));
    return label;
}

} // namespace

// Runs once, before both rows. Test mode and the settings path keep QStandardPaths and QSettings
// away from real user locations. The fixed clock makes date-driven controls, such as the month
// line, show the same month on every run.
void TestControlsScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    fillScreenLists();
}

// Runs after each row, so the popups and dialogs a row created do not appear in the next row's
// captures.
void TestControlsScreens::cleanup()
{
    deleteTopLevelWidgets();
}

void TestControlsScreens::controls_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestControlsScreens::controls()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    // Applied before any widget exists, so every caption and control is created with this row's
    // colours. Only the dark flag differs between the rows.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);

    // Lives on the stack. Every control is parented to it directly or through its layouts, so all
    // of them are destroyed when the function returns.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ortak denetimler"));
    window.move(20, 20);
    // Column 0 holds the captions and column 1 the controls.
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(16);

    grid->addWidget(caption(QStringLiteral("Avatarlar"), &window), 0, 0);
    auto *avatars = new QHBoxLayout;
    avatars->setSpacing(12);
    // Options are passed by position. The first two avatars give a name, size, a further number
    // and a colour; the last two also give a photo location.
    avatars->addWidget(
        new ProfilAvatarWidget({QStringLiteral("ali can demir"), {}, 20, 1, QColor(0x2196F3)}));
    avatars->addWidget(new ProfilAvatarWidget({QStringLiteral("istanbul"), {}, 27, 1, QColor(0xFF4081)}));
    avatars->addWidget(
        new ProfilAvatarWidget({QStringLiteral("ahmet"), QStringLiteral("http://127.0.0.1:9/x.png"), 27, 3}));
    avatars->addWidget(
        new ProfilAvatarWidget({QStringLiteral("Şule Öz"), QStringLiteral("file:///tmp/x.png"), 18}));
    avatars->addStretch(1);
    grid->addLayout(avatars, 0, 1);

    grid->addWidget(caption(QStringLiteral("Arama ve sıralama"), &window), 1, 0);
    auto *searchRow = new QHBoxLayout;
    auto *search = new ExpandedSearchBar({}, {}, &window);
    // Starts on SortOption::nameDesc, which is the state the sort_menu capture shows.
    auto *sort = new SortMenuButton(SortOption::nameDesc, {}, &window);
    searchRow->addWidget(search);
    searchRow->addWidget(sort);
    searchRow->addStretch(1);
    grid->addLayout(searchRow, 1, 1);

    grid->addWidget(caption(QStringLiteral("Saatler"), &window), 2, 0);
    auto *times = new QHBoxLayout;
    // Kept as a pointer because the keyboard capture below opens this one. The next two pass the
    // {isBreak, isMultiplier} flags as break and multiplier, and the multiplier starts from the
    // number 1.5 instead of a time string.
    auto *start = new TimeDropdown(QStringLiteral("08:15"), {}, {}, &window);
    times->addWidget(start);
    times->addWidget(new TimeDropdown(QStringLiteral("01:30"), {}, {true, false}, &window));
    times->addWidget(new TimeDropdown(1.5, {}, {false, true}, &window));
    times->addStretch(1);
    grid->addLayout(times, 2, 1);

    grid->addWidget(caption(QStringLiteral("Ay seçici"), &window), 3, 0);
    // No callback and no start time, so it falls back to the fixed clock's month.
    grid->addWidget(new CustomDateTimeLine({}, std::nullopt, &window), 3, 1);

    grid->addWidget(caption(QStringLiteral("Karşı taraf"), &window), 4, 0);
    auto *pickers = new QVBoxLayout;
    pickers->setSpacing(12);
    // Four pickers over different source types: one over all sources with no preselection,
    // accounts with a preselected id, a disabled project-contractor picker with a preselection,
    // and employees with no icon given.
    pickers->addWidget(new SourceSelectWidget({.type = SourceListType::all,
                                               .icon = 0xE8B6,
                                               .label = QStringLiteral("Kaynak"),
                                               .hint = QStringLiteral("Kaynak seçiniz")},
                                              &window));
    pickers->addWidget(new SourceSelectWidget({.type = SourceListType::accounts,
                                               .icon = 0xE84F,
                                               .label = QStringLiteral("Hedef"),
                                               .selectedId = QStringLiteral("accounts/other_revenues")},
                                              &window));
    pickers->addWidget(new SourceSelectWidget({.type = SourceListType::projectcontractors,
                                               .icon = 0xEA3D,
                                               .label = QStringLiteral("Yüklenici"),
                                               .selectedId = QStringLiteral("project_contractors/1"),
                                               .enabled = false},
                                              &window));
    pickers->addWidget(new SourceSelectWidget({.type = SourceListType::employees,
                                               .label = QStringLiteral("Personel"),
                                               .selectedId = QStringLiteral("employees/1")},
                                              &window));
    grid->addLayout(pickers, 4, 1);

    auto *noData = new NoData(&window);
    // Gives the empty-list view enough height to show in the capture.
    noData->setMinimumHeight(140);
    grid->addWidget(caption(QStringLiteral("Boş liste"), &window), 5, 0);
    grid->addWidget(noData, 5, 1);
    // Column 1 takes all spare width, so the controls widen and the captions keep their natural
    // width.
    grid->setColumnStretch(1, 1);

    window.resize(640, 760);
    window.show();
    // Input and captures both need a mapped, exposed window; without this wait the screenshot
    // could be blank.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Expands the search bar, then types a query into its field. The 700 ms wait lets the bar and
    // the typed text be painted before the whole window is captured.
    search->toggle();
    QTest::keyClicks(search->field(), QStringLiteral("beton"));
    QTest::qWait(700);
    screenArea(onScreen(&window), QStringLiteral("controls") + suffix);

    // The sort menu, opened under its button.
    QMenu *menu = sort->sortMenu();
    // Opens the menu just below the button's bottom-left corner, in global coordinates.
    // QTRY_VERIFY polls until the menu is shown, and the extra 200 ms gives it time to paint.
    menu->popup(sort->mapToGlobal(QPoint(0, sort->height())));
    QTRY_VERIFY(menu->isVisible());
    QTest::qWait(200);
    screenArea(onScreen(menu).adjusted(-4, -4, 4, 4), QStringLiteral("sort_menu") + suffix);
    // Each popup is closed before the next one opens, so no capture contains two of them.
    menu->close();

    // A right-click menu of two entries, one of them invisible.
    QMenu context(&window);
    ContextMenuItem{QStringLiteral("düzenle"), {}, 0xE3C9}.item(&context);
    // The fourth field, false, is what keeps this entry out of the menu, so the capture shows only
    // the other two.
    ContextMenuItem{QStringLiteral("sil"), {}, 0xE872, false}.item(&context);
    ContextMenuItem{QStringLiteral("hesap hareketleri"), {}, 0xE8B0}.item(&context);
    context.popup(window.mapToGlobal(QPoint(300, 200)));
    QTRY_VERIFY(context.isVisible());
    QTest::qWait(200);
    screenArea(onScreen(&context).adjusted(-4, -4, 4, 4), QStringLiteral("context_menu") + suffix);
    context.close();

    // The start-time list, opened from the keyboard.
    start->setFocus();
    // Alt+Down opens the combo box's list. It only reaches the dropdown because the dropdown was
    // given focus on the line above.
    QTest::keyClick(start, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(start->view()->isVisible());
    QTest::qWait(200);
    // Union of the popup's window and the dropdown itself, so the capture shows the open list
    // together with the control it belongs to.
    QRect dropdown = onScreen(start->view()->window()).united(onScreen(start));
    screenArea(dropdown.adjusted(-4, -4, 4, 4), QStringLiteral("time_dropdown") + suffix);
    // Escape closes the list without choosing anything, so the dropdown keeps 08:15.
    QTest::keyClick(start->view(), Qt::Key_Escape);

    // The picker's dialog with a chip chosen and a search typed.
    auto *picker = window.findChild<SourceSelectWidget *>();
    picker->showPopup();
    // dialog() is non-null only while the picker's dialog exists, so the check waits for it to be
    // created and shown.
    QTRY_VERIFY(picker->dialog() && picker->dialog()->isVisible());
    SourceSelectDialog *dialog = picker->dialog();
    QTest::qWait(300);
    screenArea(onScreen(dialog).adjusted(-2, -30, 2, 2), QStringLiteral("picker_dialog") + suffix);
    // None of the records in fillScreenLists contains this text, so the second capture shows the
    // dialog's empty state.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("zzz"));
    QTest::qWait(100);
    screenArea(onScreen(dialog).adjusted(-2, -30, 2, 2), QStringLiteral("picker_dialog_empty") + suffix);
    // Clears the search and rejects the dialog. The test then waits until the picker no longer
    // reports a dialog, so no dialog outlives the row.
    dialog->searchField()->clear();
    dialog->reject();
    QTRY_VERIFY(!picker->dialog());
}

CORVANA_QTEST_MAIN(test_controls_screens, TestControlsScreens)
#include "test_controls_screens.moc"

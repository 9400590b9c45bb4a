/*
 * Saves pictures of the dashboard, its profile menu, the crop dialog, the settings tabs, the
 * recent-entry cards and the yearly charts, each under a file name taken from the data tag or a
 * fixed name. initTestCase signs in once as a manager and sets global state that every slot
 * shares, and cleanupTestCase undoes it. Slots run in their declared order, and the data rows of
 * each run in the order they are added. The light row seeds records through the fixture and the
 * dark row after it shows the same stored data. Most slots first select a page, resize the root
 * and switch the theme, then wait and call save.
 */
#include "app/home/home_screen.h"
#include "app/home/home_screen_state.h"
#include "app/home/profile_menu_widget.h"
#include "app/home/profile_menu_widget_state.h"
#include "dashboard/annual_income_expense_chart.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/annual_work_hours_chart.h"
#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/archive_tallet_dialog.h"
#include "dashboard/card_area.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_transactions_widget.h"
#include "dashboard/settings/desktop_settings.h"
#include "dashboard/user_chip.h"
#include "dashboard_fixture.h"
#include "records/ledger_model.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/navigator/navigator_menu.h"
#include "test_program.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QJsonArray>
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
    void recentCards_data();
    void recentCards();
    void yearlyChartsAndSummaries_data();
    void yearlyChartsAndSummaries();

private:
    // Timesheet entries and payments of today, written as another user would.
    void seedRecentCards();
    // Movements of the main account and timesheet entries over this year's months.
    void seedYearlyCharts();

    void save(QWidget *widget, const QString &name);
    HomeScreen *dashboard() const;

    std::unique_ptr<DashboardFixture> m_fixture;
    Home *m_home = nullptr;
};

void TestDashboardScreens::save(QWidget *widget, const QString &name)
{
    // Lets queued events run for 350 ms before the grab, so the picture is taken after the widget
    // has had time to update.
    QTest::qWait(350);
    // The screenshot directory comes from the build as a string literal, and the name is the data
    // tag or a fixed name, so each row writes its own file.
    const QString path = QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1.png").arg(name);
    // If the save fails, the failure message is the path that could not be written.
    QVERIFY2(widget->grab().save(path), qPrintable(path));
}

HomeScreen *TestDashboardScreens::dashboard() const
{
    // The dashboard is page 0 of the page area. qobject_cast gives null if that page is not a
    // HomeScreen.
    return qobject_cast<HomeScreen *>(m_home->pageArea()->page(0));
}

void TestDashboardScreens::initTestCase()
{
    m_fixture = std::make_unique<DashboardFixture>();
    // A single sign-in serves every slot, so state a slot leaves behind, such as the page, width
    // or theme, carries into the next one unless that slot resets it.
    m_home = m_fixture->signInAsManager();
    QVERIFY(m_home);
    // The company name has non-ASCII letters, so the pictures show how they are drawn.
    companyData().insert(QStringLiteral("companyName"), QStringLiteral("Yılmaz Yapı İnşaat"));
    // The new-version flag is global and outlives the fixture, so cleanupTestCase clears it again.
    hasNewVersion().set(true);
    // Teal: one of the swatches, so the settings show a marked one.
    settings().setThemeColor(0xff009688);
}

void TestDashboardScreens::cleanupTestCase()
{
    // Cleared before the fixture goes, so no later test in the same process starts with the flag
    // set.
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
    // Selects the dashboard page, since a slot that ran earlier may have left another page shown.
    m_home->state()->pageController().set(0);
    m_fixture->root()->resize(width, 860);
    // Waits until the root actually has the new width before the grab. Otherwise the picture could
    // still show the old layout.
    QTRY_COMPARE(m_fixture->root()->width(), width);
    // The data tag, such as dashboard_medium_dark, becomes the file name.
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
    // Opens the popup menu, then reads it back. The QVERIFY guards against the menu not being
    // created.
    page->openProfileMenu();
    ProfileMenuWidget *menu = page->profileMenu();
    QVERIFY(menu);
    if (editing) {
        // An emptied name: the field with its message.
        menu->state().isEditingName.set(true);
        menu->state().nameText.set(QString());
        // With the name field in edit mode and empty, calling the save shows the field's message
        // in the picture.
        menu->state()._saveProfile();
    }
    save(m_fixture->root(), QString::fromLatin1(QTest::currentDataTag()));
    // Closes the popup so the next row opens a fresh menu, not the one still showing from this
    // row.
    page->state().popupController.close();
}

void TestDashboardScreens::cropDialog()
{
    settings().setIsDarkMode(false);
    // The temporary directory and the picture in it last until the slot returns, which is after
    // the dialog is closed.
    QTemporaryDir dir;
    // Paints a 1600×1000 gradient with two dark rectangles, so the crop area has visible content
    // to show.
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
    // The chooser returns this path instead of asking, so the dialog opens on the painted picture
    // with no user step.
    setImageFileChooser([path](QWidget *) { return path; });
    ImageCropDialog *dialog =
        pickCropAndUploadImage(nullptr, 320, {}, QStringLiteral("employee_images"), 320);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    save(dialog, QStringLiteral("crop_dialog"));
    dialog->close();
    // Resets the chooser to empty, so code after this slot does not keep getting the temporary
    // path.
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
    // Page 8 of the page area is expected to be the settings page. The qobject_cast and QVERIFY
    // fail the row if it is not.
    m_home->state()->pageController().set(8);
    auto *page = qobject_cast<DesktopSettings *>(m_home->pageArea()->page(8));
    QVERIFY(page);
    // Tile 0 opens the local tab and tile 1 the company tab, which matches the row names
    // settings_local and settings_company.
    QTest::mouseClick(page->tiles().at(company ? 1 : 0), Qt::LeftButton);
    save(m_fixture->root(), QString::fromLatin1(QTest::currentDataTag()));
}

void TestDashboardScreens::seedRecentCards()
{
    // Today's time in milliseconds, wrapped as a one-element date array. It is passed as the extra
    // argument of each ledger write below.
    const QJsonObject today{{"date", QJsonArray{double(Clock::nowMs())}}};
    const QString ali = m_fixture->writeId("employees", {{"name", "ali veli"}, {"gender", "male"}});
    const QString zeynep = m_fixture->writeId("employees", {{"name", "zeynep demir"}, {"gender", "female"}});
    // An archived employee. Its entry still counts toward the three rows awaited in recentCards.
    const QString passive =
        m_fixture->writeId("employees", {{"name", "hasan usta"}, {"gender", "male"}, {"archived", true}});
    const QString project =
        m_fixture->writeId("projects", {{"name", "köprü onarımı"}, {"default_currency", "TRY"}});
    const QString account = m_fixture->writeId("accounts", {{"name", "ana kasa"}});
    // Every tallet entry goes from the employee to accounts/claims, is linked to the project and
    // is tagged tallet. Each call only adds its own fields.
    const auto tallet = [&](const QString &employee, QJsonObject fields) {
        fields.insert("_from", employee);
        fields.insert("_to", "accounts/claims");
        fields.insert("project_link_id", project);
        fields.insert("tags", QJsonArray{"tallet"});
        m_fixture->write("ledger", fields, today);
    };
    tallet(ali, {{"start_time", "08:00"},
                 {"end_time", "17:00"},
                 {"break_time", "01:00"},
                 {"wage_multiplier", 1.5},
                 {"value", 1200},
                 {"currency", "TRY"},
                 {"description", "kalıp işleri"}});
    // A night shift from 22:00 to 06:00 that crosses midnight, followed by two hours of overtime.
    tallet(zeynep, {{"start_time", "22:00"},
                    {"end_time", "06:00"},
                    {"break_time", "01:00"},
                    {"is_overtime", true},
                    {"overtime_start_time", "06:00"},
                    {"overtime_end_time", "08:00"},
                    {"overtime_multiplier", 2},
                    {"value", 100},
                    {"currency", "TRY"},
                    {"description", "gece vardiyası"}});
    tallet(passive, {{"start_time", "09:00"},
                     {"end_time", "13:00"},
                     {"value", 350},
                     {"currency", "TRY"},
                     {"description", "demir bağlama"}});
    // The long description shows how a card handles text too long to fit.
    m_fixture->write(
        "ledger",
        {{"_from", account},
         {"_to", ali},
         {"value", 2500},
         {"currency", "TRY"},
         {"description", "haftalık avans ödemesi, nakit olarak elden teslim edildi ve imza alındı"}},
        today);
    // A EUR amount with a fraction, next to the TRY entries.
    m_fixture->write("ledger",
                     {{"_from", project},
                      {"_to", "accounts/other_expenses"},
                      {"value", 180.5},
                      {"currency", "EUR"},
                      {"description", "boya malzemesi"}},
                     today);
}

void TestDashboardScreens::recentCards_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("recent_cards_light") << false;
    QTest::newRow("recent_cards_dark") << true;
}

void TestDashboardScreens::recentCards()
{
    QFETCH(bool, dark);
    settings().setIsDarkMode(dark);
    m_home->state()->pageController().set(0);
    m_fixture->root()->resize(1280, 800);
    auto *tallet = m_home->findChild<RecentTalletWidget *>();
    auto *transactions = m_home->findChild<RecentTransactionsWidget *>();
    QVERIFY(tallet && transactions);
    // Seeds only in the light row. The dark row that follows reuses the stored records, and
    // seeding twice would double the rows.
    if (!dark) {
        seedRecentCards();
        // Waits up to 5 s for the three tallet entries written above to reach the model.
        QTRY_COMPARE_WITH_TIMEOUT(tallet->model()->rowCount(), 3, 5000);
        // The transactions card is reloaded explicitly, then the test waits for two rows.
        transactions->state().load();
        QTRY_COMPARE_WITH_TIMEOUT(transactions->model()->rowCount(), 2, 5000);
    }
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    save(tallet->parentWidget(), tag + QStringLiteral("_tallet"));
    save(transactions->parentWidget(), tag + QStringLiteral("_transactions"));

    // A narrow grid cell with the search open: the title gives way first.
    m_fixture->root()->resize(1100, 800);
    QTRY_COMPARE(m_fixture->root()->width(), 1100);
    tallet->searchBar()->toggle();
    save(tallet->parentWidget(), tag + QStringLiteral("_narrow_search"));
    tallet->searchBar()->toggle();
    m_fixture->root()->resize(1280, 800);

    // Selection mode and its dialog.
    tallet->state().startSelectionMode(tallet->model()->entry(0)->id.toString());
    tallet->state().toggleSelection(tallet->model()->entry(1)->id.toString());
    save(tallet->parentWidget(), tag + QStringLiteral("_selection"));
    // A QPointer becomes null when the dialog is deleted, so the later QTRY_VERIFY can wait for
    // that after reject.
    QPointer<ArchiveTalletDialog> dialog(tallet->deleteSelectedItems());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    save(dialog, tag + QStringLiteral("_archive_dialog"));
    dialog->reject();
    QTRY_VERIFY(!dialog);
    // Leaves selection mode, so the next pictures and the next row start without a selection.
    tallet->state().cancelSelection();

    // The next day has nothing.
    const QDateTime shown = tallet->state().selectedDate.value();
    tallet->state().selectDate(shown.addDays(1));
    QTRY_VERIFY(!tallet->state().isLoading.value());
    save(tallet->parentWidget(), tag + QStringLiteral("_empty"));
    tallet->state().selectDate(shown);
    QTRY_VERIFY(!tallet->state().isLoading.value());
}

void TestDashboardScreens::seedYearlyCharts()
{
    // The year comes from Clock, so the seeded dates fall in the year the charts show first.
    const int year = Clock::now().date().year();
    // Builds a date array for 10:00 on the given month and day of that year, in the same form
    // seedRecentCards uses.
    const auto on = [year](int month, int day) {
        return QJsonObject{
            {"date",
             QJsonArray{double(QDateTime(QDate(year, month, day), QTime(10, 0)).toMSecsSinceEpoch())}}};
    };
    const QString worker = m_fixture->writeId("employees", {{"name", "mehmet kaya"}, {"gender", "male"}});
    const QString project =
        m_fixture->writeId("projects", {{"name", "okul binası"}, {"default_currency", "TRY"}});
    const QString contractor = m_fixture->writeId("contractors", {{"name", "demirci ltd"}});
    // A project–contractor link record. Its id serves as the target of the June payment.
    const QString link =
        m_fixture->writeId("project_contractors", {{"project_id", project}, {"contractor_id", contractor}});
    const auto money = [&](const QString &from, const QString &to, double value, int month) {
        m_fixture->write("ledger", {{"_from", from}, {"_to", to}, {"value", value}, {"currency", "TRY"}},
                         on(month, 5));
    };
    // Two movements go into accounts/main and four go out of it, one per month from March to
    // August, each on day 5. That makes the six entries cash waits for.
    money(project, "accounts/main", 48000, 3);
    money("accounts/other_revenues", "accounts/main", 6500, 4);
    money("accounts/main", worker, 17250.75, 5);
    money("accounts/main", link, 12000, 6);
    money("accounts/main", project, 4300, 7);
    money("accounts/main", "accounts/other_expenses", 2100, 8);
    // Runs over months 1, 3, 5, 7, 9 and 11, with days 1 through month+2: 3+5+7+9+11+13 = 48
    // entries. Days divisible by 3 are overtime, which gives 1+1+2+3+3+4 = 14 of them.
    for (int month = 1; month <= 12; month += 2) {
        for (int day = 1; day <= month + 2; ++day) {
            m_fixture->write("ledger",
                             {{"_from", worker},
                              {"_to", "accounts/claims"},
                              {"start_time", "08:00"},
                              {"end_time", "17:00"},
                              {"break_time", "01:00"},
                              {"is_overtime", day % 3 == 0},
                              {"overtime_start_time", "18:00"},
                              {"overtime_end_time", "21:00"},
                              {"overtime_multiplier", 1.5},
                              {"value", 800},
                              {"currency", "TRY"}},
                             on(month, day));
        }
    }
}

void TestDashboardScreens::yearlyChartsAndSummaries_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("yearly_light") << false;
    QTest::newRow("yearly_dark") << true;
}

void TestDashboardScreens::yearlyChartsAndSummaries()
{
    QFETCH(bool, dark);
    settings().setIsDarkMode(dark);
    m_home->state()->pageController().set(0);
    m_fixture->root()->resize(1280, 800);
    QTRY_COMPARE(m_fixture->root()->width(), 1280);
    auto *hours = m_home->findChild<AnnualWorkHoursChart *>();
    auto *cash = m_home->findChild<AnnualIncomeExpenseChart *>();
    QVERIFY(hours && cash);
    if (!dark) {
        seedYearlyCharts();
        // Waits until the work-hours state holds more than 20 entries and has stopped loading. 48
        // entries were written.
        QTRY_VERIFY_WITH_TIMEOUT(hours->state().entries.size() > 20 && !hours->state().isLoading.value(),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(cash->state().entries.size() >= 6 && !cash->state().isLoading.value(), 5000);
    }
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    auto *area = m_home->findChild<CardArea *>();
    QVERIFY(area);
    // Scrolls the card area to the top, so the summary row is in view when it is grabbed.
    area->ensureVisible(0, 0);
    QWidget *content = area->widget();
    QTest::qWait(700);
    // The summary strip spans the full content width. Its height is one summary plus a margin
    // above and below, and only that part of the content is saved.
    const QRect summaryRow(0, 0, content->width(), CardArea::kMargin * 2 + CardArea::kSummaryHeight);
    QVERIFY(
        content->grab(summaryRow).save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1_summaries.png").arg(tag)));

    // Both charts are reloaded in each row and the test waits for loading to finish. The 1700 ms
    // wait then lets the charts settle before saving.
    hours->state().load();
    cash->state().load();
    QTRY_VERIFY(!hours->state().isLoading.value() && !cash->state().isLoading.value());
    QTest::qWait(1700);
    save(hours->parentWidget(), tag + QStringLiteral("_work_hours"));
    save(cash->parentWidget(), tag + QStringLiteral("_income_expense"));

    // A year without records.
    const int year = hours->state().year();
    // The next year has no seeded records, so both charts show their empty state.
    hours->state().selectYear(year + 1);
    cash->state().selectYear(year + 1);
    QTRY_VERIFY(!hours->state().isLoading.value() && !cash->state().isLoading.value());
    QTest::qWait(1700);
    save(hours->parentWidget(), tag + QStringLiteral("_work_hours_empty"));
    save(cash->parentWidget(), tag + QStringLiteral("_income_expense_empty"));
    // Returns both charts to the seeded year for the row that follows, and waits until loading has
    // finished.
    hours->state().selectYear(year);
    cash->state().selectYear(year);
    QTRY_VERIFY(!hours->state().isLoading.value() && !cash->state().isLoading.value());
}

CORVANA_QTEST_MAIN(test_dashboard_screens, TestDashboardScreens)
#include "test_dashboard_screens.moc"

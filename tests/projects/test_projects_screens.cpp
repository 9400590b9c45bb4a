/*
 * Builds sample project data through a ProjectsFixture, opens the project pages, forms and dialogs
 * at 1280×800, and saves regions of the primary screen as PNG files. Both test functions take the
 * same two-row table, so each runs once dark and once light, and the row picks the suffix of every
 * file name. Within a run the steps follow a fixed order. Records are written first, and the page
 * is waited on until loading ends and the expected rows arrive. Then a tab, a filter or a scroll
 * position is changed, and a short fixed wait comes before each grab. The grab helper reads
 * whatever the screen shows inside a widget's area, so anything drawn over that area is captured
 * too.
 */
#include "projects_fixture.h"

#include "project_widgets/task_add.h"
#include "projects/desktop_projects.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/desktop_projects_state.h"
#include "projects/project_add.h"
#include "projects/project_contractor_add_dialog.h"
#include "projects/project_contractors_widget.h"
#include "projects/project_timesheets_state.h"
#include "projects/project_timesheets_widget.h"
#include "projects/summary/timesheet_card.h"
#include "projects/timesheets_list_model.h"
#include "records/ledger_model.h"
#include "records/money.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/app_locale.h"
#include "utils/tallet_functions.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// The project form, the work-item form, the project page on its tasks, money and contractors tabs
// (with the add-contractor dialog) and the projects page, photographed in a virtual X server, in the
// dark and the light theme.
class TestProjectsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows named "dark" and "light"; each run applies the theme from this flag.
    void screens_data();
    void screens();
    // Reuses the screens table, so this test also runs once in each theme.
    void summaryAndTimesheets_data() { screens_data(); }
    void summaryAndTimesheets();
};

namespace {

// Saves the pixels inside the widget's on-screen rectangle to the screenshot folder under the
// given name.
void grab(const QWidget *widget, const QString &name)
{
    // Maps the widget's top-left corner to global coordinates; a widget at the origin of a window
    // placed at (0, 0) and sized 1280×800 gives the area (0, 0, 1280, 800).
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Grabbing window 0 reads from the whole screen rather than from the widget alone, so the shot
    // shows whatever lies in that area, including anything on top of it.
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    // mkpath creates any missing parent folders and also succeeds when the folder already exists,
    // so every call can run it.
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    // A failed save, for example an unwritable folder or an extension QImage does not know, is
    // reported as a test failure.
    QVERIFY(image.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
}

} // namespace

void TestProjectsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestProjectsScreens::screens()
{
    QFETCH(bool, dark);
    // For example, the first grab of a dark run is saved as project_account_tasks_dark.png.
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    // Declared before the windows, so under reverse destruction order it outlives every window
    // declared after it.
    ProjectsFixture fixture;
    // After the sign-in, which applies the stored settings' theme.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);

    // write gives back the stored record with its _id, and fromJson turns it into the project
    // whose id every later record links to.
    QJsonObject stored = fixture.write("projects", {{"name", "köprü onarımı"},
                                                    {"owner", "ahmet yılmaz"},
                                                    {"email", "info@koprü.com"},
                                                    {"phones", QJsonArray{"05551234567", "02121234567"}},
                                                    {"default_currency", "EUR"},
                                                    {"description", "sakarya, 2. etap"},
                                                    {"tax_office", "kadıköy"},
                                                    {"tax_number", "1234567890"}});
    // Kept in a shared pointer because the account page and both forms below are given the same
    // project.
    const auto project = std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
    const QString p = *project->id;
    // Three work items of type "project", each amount written as unit price times quantity: 12.5 ×
    // 40 = 500, 85 × 12 = 1020 and 410 × 3.5 = 1435.
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "kaba sıva"},
                           {"description", "salon ve mutfak duvarları"},
                           {"unit_name", "m2"},
                           {"unit_price", 12.5},
                           {"quantity", 40.0},
                           {"amount", 500.0}});
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "beton dökümü"},
                           {"unit_name", "m3"},
                           {"unit_price", 85.0},
                           {"quantity", 12.0},
                           {"amount", 1020.0}});
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "demir bağlama"},
                           {"unit_name", "ton"},
                           {"unit_price", 410.0},
                           {"quantity", 3.5},
                           {"amount", 1435.0}});

    // Money movements: two expenses, a payment, and a contractor's link with a work item and a payment.
    fixture.write("accounts", {{"_id", "accounts/main"}, {"name", "ana kasa"}, {"default_currency", "TRY"}});
    // Writes one ledger record in euros for this project; the date is passed in write's third
    // argument as a one-element array, not inside the record.
    const auto ledger = [&](const QString &from, const QString &to, double value, const QJsonArray &tags,
                            double date, const QJsonObject &links = {}) {
        // Starts from the optional links, so the fixed keys inserted after it win over any key of
        // the same name.
        QJsonObject record = links;
        record.insert("_from", from);
        record.insert("_to", to);
        record.insert("value", value);
        record.insert("currency", "EUR");
        record.insert("project_link_id", p);
        record.insert("description", "hakediş ödemesi");
        record.insert("tags", tags);
        fixture.write("ledger", record, {{"date", QJsonArray{date}}});
    };
    // Three expenses flow from the account to the project: 1250 + 86.4 + 40 = 1376.4 EUR.
    ledger("accounts/main", p, 1250.0, {"expense", "yakit"}, 1778000000000.0);
    ledger("accounts/main", p, 86.4, {"expense", "yemek"}, 1778400000000.0);
    ledger("accounts/main", p, 40.0, {"expense", "kira"}, 1777000000000.0);
    // The payment runs the other way, from the project to the account.
    ledger(p, "accounts/main", 15000.0, {"payment"}, 1778200000000.0);
    // The contractor's _id is kept for the link, the contractor task and the payment below.
    const QString contractor =
        fixture.write("contractors", {{"name", "demir usta"}, {"default_currency", "EUR"}})
            .value("_id")
            .toString();
    // This second contractor gets no project_contractors record.
    fixture.write("contractors", {{"name", "beton ustası"}, {"default_currency", "EUR"}});
    // Ties the first contractor to the project; the link's _id is what the contractor task and the
    // payment point at.
    const QString link =
        fixture
            .write("project_contractors",
                   {{"project_id", p}, {"contractor_id", contractor}, {"description", "kaba sıva"}})
            .value("_id")
            .toString();
    // A contractor-type task worth 1 × 5000 = 5000. With it four tasks exist, yet the tasks tab
    // below is expected to hold only three.
    fixture.write("task", {{"project_id", p},
                           {"type", "contractor"},
                           {"contractor_id", contractor},
                           {"project_contractor_id", link},
                           {"name", "kaba sıva"},
                           {"quantity", 1.0},
                           {"unit_price", 5000.0},
                           {"amount", 5000.0}});
    // Paid to the link rather than to the project, with both link keys passed in through the
    // lambda's links argument.
    ledger("accounts/main", link, 1200.0, {"payment"}, 1778300000000.0,
           {{"contractor_link_id", contractor}, {"project_contractor_link_id", link}});
    // The balance update runs asynchronously; QTRY_VERIFY polls until the future finishes (or its
    // timeout fails the test), so the pages are opened only after it.
    QFuture<void> balanced = updateBalances(contractor, link, p);
    QTRY_VERIFY(balanced.isFinished());

    {
        // The page in a window of its own, as wide as a desktop's.
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        // The layout is parented to the window, and addWidget reparents the page to the window, so
        // both are destroyed with the window at the end of this block.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; addWidget below gives it one.
        auto *page = new DesktopProjectsAccount(project, nullptr);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        page->state().selectedTab().set("tasks");
        // Waits until the page stops loading and then until the three project tasks arrive, before
        // any grab.
        QTRY_VERIFY(!page->state().loading().value());
        QTRY_COMPARE(page->state().tasks().size(), 3);
        QTest::qWait(900); // after the push highlight
        grab(&window, "project_account_tasks" + suffix);
        // Each tab gets its own file, such as project_account_payments_light.png.
        for (const char *tab : {"expenses", "payments", "contractors"}) {
            page->state().selectedTab().set(tab);
            QTest::qWait(300);
            grab(&window, QStringLiteral("project_account_%1").arg(tab) + suffix);
        }
        // After the loop the selected tab is contractors, so the tab content should be a
        // ProjectContractorsWidget; qobject_cast yields null otherwise and the next check fails.
        auto *contractors = qobject_cast<ProjectContractorsWidget *>(page->tabContent());
        QVERIFY(contractors);
        ProjectContractorAddDialog *dialog = contractors->showAddContractorDialog();
        dialog->handleSubmit(); // the checks' messages
        QTest::qWait(400);
        grab(dialog, "project_contractor_add" + suffix);
        // Closed inside the block, before the window is destroyed.
        dialog->reject();
    }

    {
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *projects = new DesktopProjects;
        layout->addWidget(projects);
        // Written after the page exists but before it is shown. One of the two projects is
        // archived, and the second grab is taken with the filter set to "inactive".
        fixture.write("projects", {{"name", "okul binası"}, {"owner", "milli eğitim"}, {"archived", true}});
        fixture.write("projects", {{"name", "a blok konut"}, {"owner", "yıldız inşaat"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(1200); // after the push highlight
        grab(&window, "projects_page" + suffix);
        projects->state().filter().set("inactive");
        QTest::qWait(200);
        grab(&window, "projects_page_passive" + suffix);
    }

    // The fixture's host window is sized like the page windows before the forms are opened.
    fixture.host()->window()->setGeometry(0, 0, 1280, 800);
    // Opens the project form on the existing project; the newest entry of openWindows is the one
    // grabbed.
    ProjectAdd::open(project);
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "project_add" + suffix);

    // Opens the work-item form for the same project with an empty first argument; topForm then
    // fetches it as a TaskAdd.
    TaskAdd::open({}, project);
    auto *form = fixture.topForm<TaskAdd>();
    typeText(form->nameEdit(), "kaba sıva");
    // Price 12.5 and quantity 4 are typed key by key, then validate runs the form's checks before
    // the shot.
    QTest::keyClicks(form->priceEdit(), "12.5");
    QTest::keyClicks(form->quantityEdit(), "4");
    form->validate();
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "task_add" + suffix);

    // Closing the form with the typed input asks first, in Turkish and in English.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    for (const QString &code : {QStringLiteral("tr_TR"), QStringLiteral("en_US")}) {
        // Each pass switches the language first, so the question that Escape raises is built in
        // that language.
        AppLocale::selectLanguage(code);
        // A change of language applies the stored settings' theme again.
        Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
        // The last opened window is the work-item form holding the typed input.
        ResizableWindow *window = fixture.openWindows().constLast();
        QTest::keyClick(window, Qt::Key_Escape);
        // Looked up among the top-level window's children by its object name.
        auto *question = window->window()->findChild<AnimatedAlertDialog *>(QStringLiteral("unsavedInput"));
        QVERIFY(question);
        QTRY_VERIFY(question->card()->isVisible()); // scaled in
        grab(window->window(), QStringLiteral("unsaved_input_%1").arg(code) + suffix);
        // Cancels the question; the next pass again presses Escape on the last open window.
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        // Waits until the dialog is gone, so that findChild in the next pass cannot return this
        // one.
        QTRY_VERIFY(!window->window()->findChild<AnimatedAlertDialog *>(QStringLiteral("unsavedInput")));
    }
    // Clears the table folder and leaves the language on tr_TR, the first code used above.
    AppLocale::setTableFolder({});
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
}

void TestProjectsScreens::summaryAndTimesheets()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);

    // Every record below links to this project's id.
    const auto project = fixture.addProject("köprü onarımı");
    const QString p = *project->id;
    // seed writes the claims account under a fixed _id, which every time entry below names as its
    // _to.
    fixture.seed({{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
    const QString account = fixture.write("accounts", {{"name", "kasa"}}).value("_id").toString();
    // Extra fields for write's third argument: a one-element date array shared by the expenses and
    // the contractor payment.
    const QJsonObject day{{"date", QJsonArray{1709251200000.0}}};
    fixture.write("task",
                  {{"project_id", p}, {"type", "project"}, {"name", "kaba sıva"}, {"amount", 12500.0}});
    // Two payments, 4000 + 2500 = 6500 TRY, against the 12500 TRY work item.
    fixture.addPayment(p, 4000, "TRY");
    fixture.addPayment(p, 2500, "TRY");
    // Four expenses, 3200 + 1450 + 620 + 300 = 5570 TRY; the last one has no tag besides
    // "expense".
    const QList<std::pair<double, QJsonArray>> expenses{{3200.0, {"expense", "malzeme"}},
                                                        {1450.0, {"expense", "yakit"}},
                                                        {620.0, {"expense", "yemek"}},
                                                        {300.0, {"expense"}}};
    for (const auto &[value, tags] : expenses)
        fixture.write("ledger",
                      {{"_from", account}, {"_to", p}, {"value", value}, {"currency", "TRY"}, {"tags", tags}},
                      day);
    const QList<std::pair<QString, QString>> people{
        {"ali veli", "male"}, {"ayşe demir", "female"}, {"mehmet kaya", "male"}};
    QStringList employees;
    // Keeps each employee's _id in order, so employees.at(i % 3) below cycles through all three.
    for (const auto &[name, gender] : people)
        employees.append(
            fixture.write("employees", {{"name", name}, {"gender", gender}}).value("_id").toString());
    // Rewrites the third employee under the same _id with archived set; this employee's entries
    // below (i = 2 and 5) are still written.
    fixture.write("employees", {{"_id", employees.at(2)}, {"name", "mehmet kaya"}, {"archived", true}});
    // Six entries spaced 86400000 ms (one day) apart, with i = 0..5 picking employees 0, 1, 2, 0,
    // 1, 2. Odd i ends at 17:20. Even i ends at 18:00 and adds overtime from 18:00 to 21:00 at
    // multiplier 2. When i % 3 == 1 (i = 1 and 4) the entry adds a wage multiplier of 1.5, so i =
    // 4 is employee 1 ending at 18:00 with both multipliers.
    for (int i = 0; i < 6; ++i) {
        const QString employee = employees.at(i % 3);
        QJsonObject entry{
            {"_from", employee},           {"_to", "accounts/claims"},
            {"project_link_id", p},        {"currency", "TRY"},
            {"start_time", "08:00"},       {"end_time", i % 2 ? "17:20" : "18:00"},
            {"break_time", "01:00"},       {"description", i % 2 ? "kalıp söküm" : "beton dökümü ve kürü"},
            {"tags", QJsonArray{"tallet"}}};
        if (i % 3 == 1)
            entry.insert("wage_multiplier", 1.5);
        if (i % 2 == 0) {
            entry.insert("is_overtime", true);
            entry.insert("overtime_start_time", "18:00");
            entry.insert("overtime_end_time", "21:00");
            entry.insert("overtime_multiplier", 2.0);
        }
        // The amount as the entry form stores it.
        const Money value = entryPay(LedgerModel::fromJson(entry), Money::fromDouble(250)).total;
        fixture.write(
            "ledger", entry,
            {{"date", QJsonArray{1709251200000.0 + i * 86400000.0}},
             {"_employees", QJsonArray{QJsonObject{
                                {"_from", employee}, {"hourly_wage", 250}, {"value", value.toJson()}}}}});
    }
    // A worker paid in euros: the lira sums stay lira, the euros show on a line of their own.
    const QString hans =
        fixture.write("employees", {{"name", "hans müller"}, {"gender", "male"}}).value("_id").toString();
    // Runs 08:00 to 16:45 with a 00:45 break at a wage of 41.17, and is dated day 6, the day after
    // the last lira entry.
    const QJsonObject euroEntry{
        {"_from", hans},         {"_to", "accounts/claims"},        {"project_link_id", p},
        {"currency", "EUR"},     {"start_time", "08:00"},           {"end_time", "16:45"},
        {"break_time", "00:45"}, {"description", "iskele montajı"}, {"tags", QJsonArray{"tallet"}}};
    // The seventh time entry, matching the seven timesheets the page is waited on below.
    fixture.write(
        "ledger", euroEntry,
        {{"date", QJsonArray{1709251200000.0 + 6 * 86400000.0}},
         {"_employees",
          QJsonArray{QJsonObject{
              {"_from", hans},
              {"hourly_wage", 41.17},
              {"value",
               entryPay(LedgerModel::fromJson(euroEntry), Money::fromDouble(41.17)).total.toJson()}}}}});
    // A contractor linked to the project, with an 8000 TRY task on the link and a 3000 TRY payment
    // to it.
    const QString contractor = fixture.write("contractors", {{"name", "usta yapı"}}).value("_id").toString();
    const QString link =
        fixture.write("project_contractors", {{"project_id", p}, {"contractor_id", contractor}})
            .value("_id")
            .toString();
    fixture.write(
        "task",
        {{"project_id", p}, {"type", "contractor"}, {"project_contractor_id", link}, {"amount", 8000.0}});
    fixture.write("ledger",
                  {{"_from", "accounts/main"},
                   {"_to", link},
                   {"value", 3000.0},
                   {"currency", "TRY"},
                   {"tags", QJsonArray{"payment"}}},
                  day);

    // Same window setup as the account page in screens. No tab is selected here, so the first grab
    // shows the page's opening tab.
    QWidget window;
    window.setGeometry(0, 0, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new DesktopProjectsAccount(project, nullptr);
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!page->state().loading().value());
    // Six lira entries plus the euro entry.
    QTRY_COMPARE(page->state().timesheets().size(), 7);
    QTest::qWait(600); // the chart's animation
    grab(&window, "project_summary" + suffix);
    // The opening tab's content holds a scroll area with this object name.
    auto *scroll = page->tabContent()->findChild<QScrollArea *>("summaryScroll");
    QVERIFY(scroll);
    auto *timesheetCard = scroll->findChild<TimesheetCard *>();
    QVERIFY(timesheetCard);
    // Zero margins scroll just far enough to bring the timesheet card into view.
    scroll->ensureWidgetVisible(timesheetCard, 0, 0);
    QTest::qWait(200);
    grab(&window, "project_summary_tallet" + suffix);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTest::qWait(200);
    grab(&window, "project_summary_end" + suffix);

    // Switching to "tallet" replaces the tab content, which is then expected to be a
    // ProjectTimesheetsWidget.
    page->state().selectedTab().set("tallet");
    auto *tab = qobject_cast<ProjectTimesheetsWidget *>(page->tabContent());
    QVERIFY(tab);
    QTest::qWait(300);
    grab(&window, "project_timesheets" + suffix);
    // Starts selection mode from the first row's record and then toggles the third, leaving the
    // second untouched.
    tab->state().startSelectionMode(tab->model()->record(0)->id.toString());
    tab->state().toggleSelection(tab->model()->record(2)->id.toString());
    QTest::qWait(300);
    grab(&window, "project_timesheets_selection" + suffix);
}

CORVANA_QTEST_MAIN(test_projects_screens, TestProjectsScreens)
#include "test_projects_screens.moc"

/*
 * Renders the bulk timesheet page, its help panel, the shift template form and the crew column in
 * several states, and saves each capture as a PNG in the screenshot folder. Each test builds a
 * WriteFixture, seeds employees, entries and templates through its service, opens the page, waits
 * for it to settle and then grabs it. Rows run in dark and light, and crewChanges also runs in
 * Turkish and English. The clock is pinned in init and reset in cleanup, which also empties the
 * global project list the screens test fills.
 */
#include "write_fixture.h"

#include "crew_writes.h"
#include "english_tables.h"
#include "screen_capture.h"
#include "test_client.h"

#include "records/employee_model.h"
#include "records/project_model.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/window_host.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_add.h"
#include "tallet/shift_template_list_view.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <optional>

// The bulk timesheet page with three templates, the template form and the help, in dark and light.
class TestWriteTalletScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    // Pins the clock to the same day the seeded entry and the crew write use, so the page opens on
    // that day.
    void init() { Clock::setNow(QDateTime(QDate(2025, 6, 11), QTime(10, 0))); }
    void cleanup()
    {
        Clock::reset();
        // The project list is global, so clearing it keeps one row's project out of the next row.
        projectList().replaceAll({});
    }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void screens()
    {
        QFETCH(bool, dark);
        // The theme is applied before the fixture and page are built, so every widget is created
        // in the row's mode.
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        WriteFixture fixture;
        auto project = std::make_shared<ProjectModel>();
        project->id = "projects/p1";
        project->name = "merkez şantiye";
        projectList().replaceAll({project});
        const QString ali = fixture.addEmployee("e1", "ali yılmaz", 150);
        const QString veli = fixture.addEmployee("e2", "veli demir", 120);
        const QString ayse = fixture.addEmployee("e3", "ayşe kaya", 130);
        // Adds e4 to e8 at a rate of 100, so the list runs past the five people the day template
        // names.
        for (int i = 4; i < 9; ++i)
            fixture.addEmployee(QStringLiteral("e%1").arg(i), QStringLiteral("işçi %1").arg(i), 100);
        // One second past the clock day's midnight, so Ayşe already has an entry on the page's
        // day.
        fixture.seedEntry(ayse, QDate(2025, 6, 11).startOfDay().toMSecsSinceEpoch() + 1000, "t1");
        ShiftTemplateItem day =
            templateItem("gündüz vardiyası", {ali, veli, ayse, "employees/e4", "employees/e5"});
        day.projectId = "projects/p1";
        day.description = "kalıp ve demir işleri";
        day.color = QColor(0xFF4CAF50).rgba();
        ShiftTemplateItem evening = templateItem("akşam", {}, "13:00");
        evening.endTime = "21:00";
        evening.breakTime = "00:30";
        evening.wageMultiplier = 1.5;
        evening.isOvertime = true;
        evening.overtimeMultiplier = 2.0;
        evening.color = QColor(0xFFFFEB3B).rgba();
        ShiftTemplateItem night = templateItem("gece", {veli}, "22:00");
        night.endTime = "06:00";
        // This project id is missing from the project list, so the night template refers to a
        // project that does not exist.
        night.projectId = "projects/gone";
        QVERIFY(fixture.storeTemplates({day, evening, night}));

        DesktopWriteTallet *page = fixture.page();
        page->resize(1280, 720);
        page->panel()->state().applyTemplate(day);
        // The day template names five employees, and one of them already has an entry, which
        // leaves four ticked; QTRY keeps polling until the state catches up.
        QTRY_COMPARE(page->state().selectedIds().size(), 4); // Ayşe is written already
        QTest::qWait(1200);
        // The output folder comes from a compile-time definition.
        const QDir folder(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        QVERIFY(page->grab().save(folder.filePath("write_tallet_page" + suffix)));

        page->panel()->openHelp();
        QTest::qWait(300);
        // Grabs the top-level window rather than the page, so the capture also covers anything
        // outside the page's rectangle.
        QVERIFY(page->window()->grab().save(folder.filePath("write_tallet_help" + suffix)));
        // Closes the help before the form opens, so it does not appear in the next capture.
        page->panel()->helpMenuController().close();

        ShiftTemplateAdd::open(day);
        QTRY_VERIFY(!fixture.mdi.windows().isEmpty());
        // The form opens as an MDI window and is taken to be the newest one in the list.
        ResizableWindow *window = fixture.mdi.windows().last();
        QTest::qWait(800);
        QVERIFY(window->grab().save(folder.filePath("shift_template_form" + suffix)));
    }

    // The crew column after others' changes: a ticked person moved to the written tab by a push and
    // one left out for his rate, each named; then the message after the save; then another day whose
    // load the gateway refuses.
    void crewChanges_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("english");
        // Four rows with tags such as "tr_light" or "en_dark"; the tag becomes part of each file
        // name.
        for (const bool english : {false, true})
            for (const bool dark : {false, true})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1_%2").arg(english ? "en" : "tr", dark ? "dark" : "light")))
                    << dark << english;
    }

    void crewChanges()
    {
        QFETCH(bool, dark);
        QFETCH(bool, english);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        std::optional<EnglishTables> tables;
        // English tables exist only when the row asks for them, and the optional drops them when
        // the test ends.
        if (english)
            tables.emplace();
        WriteFixture fixture;
        QStringList crew;
        for (const char *name :
             {"ali yılmaz", "veli demir", "cem aksoy", "ayşe kaya", "deniz uçar", "mehmet öz"})
            crew.append(fixture.addEmployee(QString::fromUtf8(name).section(u' ', 0, 0),
                                            QString::fromUtf8(name), 150));
        DesktopWriteTallet *page = fixture.page();
        page->resize(1280, 720);
        // Registers the page as the window host, which is what ToastLayer::forHost looks up below;
        // the guard clears it on every exit, a failed check included.
        WindowHost::set(page);
        const auto unset = qScopeGuard([] { WindowHost::set(nullptr); });
        page->panel()->state().setProjectId("projects/p1");
        // Setting the project starts a load, and people are ticked only after it has ended.
        QVERIFY(fixture.waitIdle(page));
        // Ticks the first five people, Ali through Deniz, and leaves Mehmet out.
        for (const QString &id : crew.mid(0, 5))
            page->state().toggleSelection(id);
        // Cem is written in another window; Ayşe's rate is taken away.
        TestClient other(fixture.service->url(), fixture.service->token());
        const qint64 day = QDate(2025, 6, 11).startOfDay().toMSecsSinceEpoch();
        // An empty error code means the service accepted Cem's timesheet for that day.
        QVERIFY(other.run("record.new", crewTimesheetWrite({crew[2]}, day + 3600000, day, day + 86400000))
                    .errorCode()
                    .isEmpty());
        // Only a push from the service can mark Cem as written in this page.
        QTRY_VERIFY(page->state().isWritten(crew[2]));
        auto ayse = std::make_shared<EmployeeModel>(*employeeList().at(3));
        // Replaces the copy's rates with a value holding only a USD amount, so the 150 TRY seeded
        // earlier is gone.
        ayse->hourlyRates = CurrencyRates{.usdAmount = 10.0};
        // Replacing the entry in the global list stands in for the push that would normally update
        // it.
        employeeList().replaceAt(3, ayse); // as a push would
        // Five ticked, minus Cem now written and minus Ayşe left out for her rate, gives 3.
        QTRY_COMPARE(page->countLabel()->text(), QStringLiteral("3"));
        QTest::qWait(300);
        const QDir folder(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        const QString name =
            QStringLiteral("write_tallet_crew_") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(page->grab().save(folder.filePath(name + ".png")));

        page->save();
        ToastLayer *toasts = ToastLayer::forHost(page);
        // The save raises exactly one toast, the message this part of the test captures.
        QTRY_COMPARE(toasts->toasts().size(), 1);
        QVERIFY(fixture.waitIdle(page));
        QTest::qWait(900);
        // Captures the page's rectangle from the screen rather than rendering the widget, so
        // toasts shown over the page are included.
        screenArea(QRect(page->mapToGlobal(QPoint(0, 0)), page->size()), name + "_saved.png");
        // Dismisses the save message so the day-refused capture shows only what follows.
        for (ToastCard *toast : toasts->toasts())
            Q_EMIT toast->closeRequested();

        // From here the proxy refuses every filter request, so the next day's load fails.
        fixture.proxy->refuseAction("collection.filter");
        page->panel()->state().setDate(QDate(2025, 6, 12));
        // The wait ends once loading has stopped and the day is still unknown, which is the
        // refused state.
        QTRY_VERIFY(!page->state().isLoading() && !page->state().dayKnown());
        // Closes any toasts the refusal raised before the capture.
        for (ToastCard *toast : toasts->toasts())
            Q_EMIT toast->closeRequested();
        QTest::qWait(300);
        QVERIFY(page->grab().save(folder.filePath(name + "_day_refused.png")));
        // Lifts the refusal again so it does not reach later tests through the proxy.
        fixture.proxy->refuseAction("collection.filter", false);
    }
};

CORVANA_QTEST_MAIN(test_write_tallet_screens, TestWriteTalletScreens)
#include "test_write_tallet_screens.moc"

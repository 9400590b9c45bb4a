/*
 * Tests the agenda entry form at two levels: AgendaItemsAddState on its own for picking dates and
 * times and for what it keeps from a given entry, and the AgendaItemsAdd window opened through
 * AgendaFixture for widgets, focus, language, saving and the employee picker. Window tests open a
 * form with AgendaItemsAdd::open, fetch it with f.openForm(), read what was sent from
 * f.sentRecords() and the open windows from f.mdi. The employee list, project list, settings and
 * language are global, so each test that fills them empties or resets them before it ends.
 * tapWeekAt14_30 reaches the form the way a user does, by clicking the week calendar.
 */
#include "test_agenda.h"

#include "agenda_fixture.h"
#include "agenda_times.h"
#include "sub_user.h"

#include "agenda/agenda_items_add.h"
#include "agenda/agenda_items_add_state.h"
#include "agenda/default_agenda.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "shell/controls/agenda_employee_chips.h"
#include "shell/controls/color_swatches.h"
#include "shell/controls/toggle_switch.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include "agenda/scheduler/scheduler_header.h"
#include "employee_widgets/employee_select_model.h"
#include "employee_widgets/employee_select_pop.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/phone_form_title_bar.h"
#include "utils/app_locale.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Builds a stored entry with id, key, revision and title, its times turned into epoch
// milliseconds; the revision "r1" is what formKeepsWhatItWasGiven later expects back as "_rev".
AgendaItemModel entry(const QDateTime &start, const QDateTime &end)
{
    AgendaItemModel e;
    e.id = "agenda_items/e1";
    e.key = "e1";
    e.rev = "r1";
    e.agendaId = AgendaFixture::kAgenda;
    e.title = "vinç kurulumu";
    e.startDate = start.toMSecsSinceEpoch();
    e.endDate = end.toMSecsSinceEpoch();
    return e;
}

// Chooses which picker formPickers calls; the data table carries it as an int, so the test casts
// it back.
enum class Pick { startDate, startTime, endDate, endTime };

// The week of 13 March 2024 tapped on Thursday at 14:30: the form that opens.
AgendaItemsAdd *tapWeekAt14_30(AgendaFixture &f)
{
    // Chooses the week view through the stored view key before the calendar is fetched from the
    // fixture.
    LocalDB::instance().store().setValue(DefaultAgenda::kViewKey, "CalendarView.week");
    DefaultAgenda *calendar = f.calendar();
    calendar->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
    SchedulerView *view = calendar->scheduler()->view();
    // Scrolls to noon so that the 14:30 row is on screen when the click lands.
    view->scrollToHour(12);
    // The week starts on Monday 11 March, so column 3 is Thursday the 14th.
    const QRectF thursday = view->layout().columnRect(3);
    // A single click on an empty slot opens the new-entry form that the caller then takes from the
    // fixture.
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPointF(thursday.center().x(), view->layout().yForTime(QTime(14, 30))).toPoint());
    return f.openForm();
}

} // namespace

// Each row runs one picker on an entry of 09:00–11:00 on the 13th and gives the start and end the
// state must hold afterwards.
void TestAgenda::formPickers_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // On an entry of 09:00–11:00 on the 13th.
    QTest::newRow("start 13:00 keeps two hours")
        << int(Pick::startTime) << at(13, 13) << at(13, 13) << at(13, 15);
    // An end of 08:00 falls before the 09:00 start, so the start has to move back instead of
    // leaving a negative span.
    QTest::newRow("end 08:00 pulls start back") << int(Pick::endTime) << at(13, 8) << at(13, 6) << at(13, 8);
    // An end after the start only lengthens the entry; the start stays at 09:00.
    QTest::newRow("end 12:00 lengthens") << int(Pick::endTime) << at(13, 12) << at(13, 9) << at(13, 12);
    QTest::newRow("start date +1 keeps times")
        << int(Pick::startDate) << at(14, 0) << at(14, 9) << at(14, 11);
    QTest::newRow("end date before start") << int(Pick::endDate) << at(11, 0) << at(11, 9) << at(11, 11);
    // Picking the time the entry already has must leave both ends as they were.
    QTest::newRow("same value changes nothing")
        << int(Pick::startTime) << at(13, 9) << at(13, 9) << at(13, 11);
}

void TestAgenda::formPickers()
{
    QFETCH(int, pick);
    QFETCH(QDateTime, value);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    // The state is built without any widget; the two empty arguments mean no tapped slot and no
    // employee.
    AgendaItemsAddState state(AgendaFixture::kAgenda, entry(at(13, 9), at(13, 11)), {}, {});
    switch (Pick(pick)) {
    case Pick::startDate:
        state.pickStartDate(value.date());
        break;
    case Pick::startTime:
        state.pickStartTime(value.time());
        break;
    case Pick::endDate:
        state.pickEndDate(value.date());
        break;
    case Pick::endTime:
        state.pickEndTime(value.time());
        break;
    }
    // Both ends are compared in every row, so each case also checks what the pick did to the other
    // end.
    QCOMPARE(state.start(), start);
    QCOMPARE(state.end(), end);
}

// Covers what an edited entry keeps: all day, colour, title, the employee list, and which fields
// the record to send carries.
void TestAgenda::formKeepsWhatItWasGiven()
{
    // An all-day entry saved untouched stays all day; a colour in lower case is read.
    AgendaItemModel whole = entry(at(13, 0), at(13, 0));
    whole.allDay = true;
    // Stored in lower case; it must be read as a colour here and sent back in upper case below.
    whole.color = "cddc39";
    whole.personnelData = QStringList{"employees/a", "employees/b"};
    AgendaItemsAddState state(AgendaFixture::kAgenda, whole, {}, {});
    QCOMPARE(state.color(), QColor(0xCD, 0xDC, 0x39));
    // Edited from a timeline row: the project field's own first report leaves the title, a pick
    // renames the entry.
    state.projectReported("köprü projesi", false);
    // A stored entry's title survives the project field's first report, so opening it does not
    // rename it.
    QCOMPARE(state.title(), QStringLiteral("vinç kurulumu"));
    // An empty employee choice keeps the list; the last employee cannot be removed.
    state.chooseEmployees({});
    QCOMPARE(state.employees(), QStringList({"employees/a", "employees/b"}));
    // removeEmployee returns true when it removed someone and false when that would leave the list
    // empty, in which case the employee stays.
    QVERIFY(state.removeEmployee("employees/a"));
    QVERIFY(!state.removeEmployee("employees/b"));
    // The record uses the stored names: snake-case personnel_data, _rev for the revision, and
    // allDay as it was given.
    const QJsonObject record = state.recordToSend();
    QCOMPARE(record.value("allDay"), QJsonValue(true));
    QCOMPARE(record.value("color"), QJsonValue("CDDC39"));
    QCOMPARE(record.value("_rev"), QJsonValue("r1"));
    QCOMPARE(record.value("personnel_data"), QJsonValue(QJsonArray{"employees/b"}));
    // A real pick renames even an entry being edited; the project name is shown with each word
    // capitalised, including the Turkish "ö".
    state.projectReported("köprü projesi", true);
    QCOMPARE(state.title(), QStringLiteral("Köprü Projesi"));

    // A new entry from a timeline row starts with its employee and takes the project's name.
    AgendaItemsAddState fresh(AgendaFixture::kAgenda, std::nullopt, at(13, 10), "employees/a");
    fresh.projectReported("köprü projesi", false);
    QCOMPARE(fresh.title(), QStringLiteral("Köprü Projesi"));
    QCOMPARE(fresh.employees(), QStringList{"employees/a"});
    QCOMPARE(fresh.end(), at(13, 11));
}

// Walks the three ways the form can open: with an employee, with an employee and a last selected
// project, and from the plain calendar.
void TestAgenda::formShowsEmployeesAndChecksTitle()
{
    AgendaFixture f;
    auto male = std::make_shared<EmployeeModel>();
    male->id = "employees/a";
    male->name = "ali can";
    employeeList().replaceAll({male});
    AgendaItemsAdd::open(AgendaFixture::kAgenda, std::nullopt, at(13, 10), "employees/a");
    AgendaItemsAdd *form = f.openForm();
    QVERIFY(form);
    QVERIFY(form->employeesSection()->isVisibleTo(form));
    // The only chip has no remove control.
    QCOMPARE(form->employeeChips()->findChildren<QToolButton *>().size(), 0);
    // The start shows the slot's hour and the end the hour after it.
    QCOMPARE(form->startField()->text().endsWith("10:00"), true);
    QCOMPARE(form->endField()->text().endsWith("11:00"), true);
    // No title: nothing is sent.
    form->save();
    QVERIFY(form->titleError()->isVisibleTo(form));
    // Waiting gives any asynchronous send time to appear before checking that none did.
    QTest::qWait(100);
    QCOMPARE(f.sentRecords().size(), 0);
    // The employee list is global, so it is emptied before the next part opens another form.
    employeeList().replaceAll({});

    // From a timeline row with a last selected project: the project field names the entry.
    auto bridge = std::make_shared<ProjectModel>();
    bridge->id = "projects/p1";
    bridge->name = "köprü projesi";
    projectList().replaceAll({bridge});
    // The project field starts from the last selected project kept in settings.
    settings().setLastSelectedProjectId("projects/p1");
    AgendaItemsAdd::open(AgendaFixture::kAgenda, std::nullopt, at(14, 10), "employees/a");
    form = f.openForm();
    // The project field exists only when the form is opened for an employee; the plain-calendar
    // form below has none.
    QVERIFY(form->findChild<ProjeSecDropDownWidget *>());
    // Polled because the title arrives only when the project field reports, after the form is
    // built.
    QTRY_COMPARE(form->titleField()->toPlainText(), QStringLiteral("Köprü Projesi"));
    projectList().replaceAll({});
    settings().setLastSelectedProjectId({});

    // From the ordinary calendar: no employees section and no project field; all day hides the times.
    AgendaItemsAdd::open(AgendaFixture::kAgenda, std::nullopt, at(13, 10));
    form = f.openForm();
    QVERIFY(!form->employeesSection()->isVisibleTo(form));
    QVERIFY(!form->findChild<ProjeSecDropDownWidget *>());
    // Turning on all day hides the time buttons and drops the time from the start text.
    QTest::mouseClick(form->allDaySwitch(), Qt::LeftButton);
    QVERIFY(!form->startTimeButton()->isVisibleTo(form));
    QVERIFY(!form->startField()->text().contains("10:00"));
}

// The title field has the focus once the window shows, so that typing starts the entry.
void TestAgenda::formTitleTakesTheFocus()
{
    // Focus can only be checked in an active window, so the fixture's layer is activated and
    // waited for before the form opens.
    AgendaFixture f(false);
    f.layer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.layer));
    AgendaItemsAdd::open(AgendaFixture::kAgenda, std::nullopt, at(10, 14));
    AgendaItemsAdd *form = f.openForm();
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QTRY_VERIFY(form->titleField()->hasFocus());
}

// A swatch of -1 clicks none, so the sent colour is the default; 0 clicks the first swatch.
void TestAgenda::newEntryFromWeekTapSendsExactly_data()
{
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QString>("color");
    QTest::newRow("blue") << -1 << "2196F3";
    QTest::newRow("red") << 0 << "F44336";
}

void TestAgenda::newEntryFromWeekTapSendsExactly()
{
    QFETCH(int, swatch);
    QFETCH(QString, color);
    AgendaFixture f;
    AgendaItemsAdd *form = tapWeekAt14_30(f);
    QVERIFY(form);
    // The tap at 14:30 gives the slot that fills the start and end.
    QCOMPARE(form->state().start(), at(14, 14));
    QCOMPARE(form->state().end(), at(14, 15));
    // Under a test runner the window may never become active, so focus is required only when it
    // is.
    QVERIFY(form->titleField()->hasFocus() || !form->isActiveWindow());
    form->titleField()->insertPlainText("Beton dökümü"); // typed (key clicks take ASCII only)
    QTest::keyClicks(form->descriptionField(), "B blok");
    if (swatch >= 0)
        form->swatches()->swatch(swatch)->click();
    form->save();
    QTRY_COMPARE(f.sentRecords().size(), 1);
    const QJsonObject sent = f.sentRecords().first();
    // QJsonObject::keys() returns the keys sorted; the exact list means a new plain-calendar entry
    // sends no id, _rev or personnel_data.
    QCOMPARE(sent.keys(), QStringList({"agenda_id", "allDay", "archived", "color", "description", "end_date",
                                       "start_date", "title"}));
    QCOMPARE(sent.value("agenda_id"), QJsonValue(AgendaFixture::kAgenda));
    QCOMPARE(sent.value("title"), QJsonValue("Beton dökümü"));
    QCOMPARE(sent.value("description"), QJsonValue("B blok"));
    // Dates are sent as epoch milliseconds.
    QCOMPARE(sent.value("start_date").toInteger(), at(14, 14).toMSecsSinceEpoch());
    QCOMPARE(sent.value("end_date").toInteger(), at(14, 15).toMSecsSinceEpoch());
    QCOMPARE(sent.value("allDay"), QJsonValue(false));
    QCOMPARE(sent.value("archived"), QJsonValue(false));
    QCOMPARE(sent.value("color"), QJsonValue(color));
    // Stored: the window closes.
    QTRY_VERIFY(f.mdi.windows().isEmpty());
}

// Both ways of delivering a double click must lead to a single form.
void TestAgenda::doubleClickOpensOneNewEntry_data()
{
    QTest::addColumn<bool>("throughTheWindow");
    // As a widget sees a double click (press, release, double click, release), and as the window
    // system reports it.
    QTest::newRow("widget events") << false;
    QTest::newRow("window events") << true;
}

// A double click on an empty slot is one request for a new entry: one form opens, and a click on
// the same slot while it is open raises it. Another slot opens a form of its own.
void TestAgenda::doubleClickOpensOneNewEntry()
{
    QFETCH(bool, throughTheWindow);
    AgendaFixture f;
    LocalDB::instance().store().setValue(DefaultAgenda::kViewKey, "CalendarView.week");
    DefaultAgenda *calendar = f.calendar();
    calendar->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
    SchedulerView *view = calendar->scheduler()->view();
    view->scrollToHour(12);
    const QRectF thursday = view->layout().columnRect(3);
    const QPoint slot = QPointF(thursday.center().x(), view->layout().yForTime(QTime(14, 30))).toPoint();
    if (throughTheWindow) {
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The double click goes through the window handle, so the point is mapped from the view
        // into window coordinates.
        QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                           view->mapTo(view->window(), slot));
    } else {
        // Press, release, double click, release: both the first press and the double click reach
        // the view, yet only one form may open.
        QTest::mousePress(view, Qt::LeftButton, {}, slot);
        QTest::mouseRelease(view, Qt::LeftButton, {}, slot);
        QTest::mouseDClick(view, Qt::LeftButton, {}, slot);
        QTest::mouseRelease(view, Qt::LeftButton, {}, slot);
    }
    // The first comparison waits for the form; the second, after a pause, catches a second form
    // that arrives late.
    QTRY_COMPARE(f.mdi.windows().size(), 1);
    QTest::qWait(100);
    QCOMPARE(f.mdi.windows().size(), 1);

    // A click on the slot whose form is already open must not open another.
    QTest::mouseClick(view, Qt::LeftButton, {}, slot);
    QTest::qWait(100);
    QCOMPARE(f.mdi.windows().size(), 1);
    // 16:30 is another slot, so a second form opens beside the first.
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPointF(thursday.center().x(), view->layout().yForTime(QTime(16, 30))).toPoint());
    QTRY_COMPARE(f.mdi.windows().size(), 2);
}

// Writes a temporary English table holding two keys, then checks that open widgets change text
// when the language changes and that a key missing from the table keeps its Turkish text.
void TestAgenda::textsFollowTheLanguage()
{
    QTemporaryDir tables;
    QFile table(tables.filePath(QStringLiteral("en_US.json")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(R"({"L54": "Title", "L656": "Week"})");
    table.close();
    AppLocale::setTableFolder(tables.path());
    AgendaItemsAdd form(AgendaFixture::kAgenda, std::nullopt, at(13, 10), {}, "k");
    Scheduler scheduler;
    scheduler.controller()->setDisplayDate(QDate(2024, 3, 13));
    scheduler.controller()->setView(SchedulerViewType::month);
    // Finds the title label in either language; returns an empty string if neither text is shown.
    const auto titleLabel = [&] {
        for (QLabel *label : form.findChildren<QLabel *>())
            if (label->text() == "Başlık" || label->text() == "Title")
                return label->text();
        return QString();
    };
    QCOMPARE(titleLabel(), QStringLiteral("Başlık"));

    AppLocale::selectLanguage(QStringLiteral("en_US"));
    QCOMPARE(titleLabel(), QStringLiteral("Title"));
    QCOMPARE(scheduler.header()->viewButton(SchedulerViewType::week)->text(), QStringLiteral("Week"));
    QCOMPARE(scheduler.header()->viewButton(SchedulerViewType::day)->text(),
             QStringLiteral("Gün")); // not in the table
    // The date button names the month in the selected language.
    QVERIFY(scheduler.header()->dateButton()->text().contains(QStringLiteral("March")));

    // Restores Turkish and clears the table folder so later tests see the default texts.
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    AppLocale::setTableFolder({});
    QCOMPARE(titleLabel(), QStringLiteral("Başlık"));
    QCOMPARE(scheduler.header()->viewButton(SchedulerViewType::week)->text(), QStringLiteral("Hafta"));
    QVERIFY(scheduler.header()->dateButton()->text().contains(QStringLiteral("Mart")));
}

// Checks that a form built while the device type is mobile gets a phone title bar, that its save
// button follows the saving flag and that its title follows the language.
void TestAgenda::phoneFormBringsItsTitleBar()
{
    QTemporaryDir tables;
    QFile table(tables.filePath(QStringLiteral("en_US.json")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(R"({"L560": "New Agenda Item"})");
    table.close();
    AppLocale::setTableFolder(tables.path());
    // The device type is set to mobile only for the construction; the bar made then stays after it
    // goes back to desktop.
    deviceType().set(DeviceType::mobile);
    AgendaItemsAdd form(AgendaFixture::kAgenda, std::nullopt, at(13, 10), {}, "k");
    deviceType().set(DeviceType::desktop);
    auto *bar = form.findChild<PhoneFormTitleBar *>();
    QVERIFY(bar);
    const auto shows = [&](const QString &text) {
        for (QLabel *label : bar->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    };
    QVERIFY(shows(QStringLiteral("Yeni Ajanda Öğesi")));
    QToolButton *save = bar->saveButton();
    QVERIFY(save->isEnabled());
    // The save button is disabled while the state reports saving and enabled again once saving
    // ends.
    form.state().saving().set(true);
    QVERIFY(!save->isEnabled());
    form.state().saving().set(false);
    QVERIFY(save->isEnabled());

    AppLocale::selectLanguage(QStringLiteral("en_US"));
    QVERIFY(shows(QStringLiteral("New Agenda Item")));
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    AppLocale::setTableFolder({});
    QVERIFY(shows(QStringLiteral("Yeni Ajanda Öğesi")));
}

void TestAgenda::employeesThroughThePicker()
{
    AgendaFixture f;
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (const char *id : {"employees/a", "employees/b", "employees/c"}) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = id;
        // Names come from the part after the slash, upper-cased: "employees/a" becomes "A Usta",
        // matching the row texts clicked below.
        employee->name = QString::fromLatin1(id).section('/', 1).toUpper() + " Usta";
        employees.append(employee);
    }
    employeeList().replaceAll(employees);
    AgendaItemModel shared = entry(at(13, 9), at(13, 11));
    shared.personnelData = QStringList{"employees/a", "employees/b"};
    AgendaItemsAdd::open(AgendaFixture::kAgenda, shared, {});
    AgendaItemsAdd *form = f.openForm();
    QVERIFY(form);
    QToolButton *edit = nullptr;
    // The edit button is the section's tool button outside the chips; if several match, the last
    // one is kept.
    for (QToolButton *button : form->employeesSection()->findChildren<QToolButton *>())
        if (!form->employeeChips()->isAncestorOf(button))
            edit = button;
    QVERIFY(edit);

    // Unticking everyone and saving changes nothing; ticking a third one replaces the list.
    const auto pick = [&](const QStringList &untick, const QStringList &tick) {
        edit->click();
        EmployeeSelectPop *pop = nullptr;
        // The picker opens as a modal widget after the click, so the active modal widget is polled
        // until it is one.
        QTRY_VERIFY(pop = qobject_cast<EmployeeSelectPop *>(QApplication::activeModalWidget()));
        for (int row = 0; row < pop->model()->rowCount(); ++row) {
            const QModelIndex index = pop->model()->index(row);
            // Clicking a row toggles it, so rows to untick and rows to tick are handled the same
            // way.
            if (untick.contains(index.data().toString()) || tick.contains(index.data().toString()))
                QTest::mouseClick(pop->list()->viewport(), Qt::LeftButton, {},
                                  pop->list()->visualRect(index).center());
        }
        pop->saveButton()->click();
    };
    // Unticking both leaves an empty choice, which keeps the list, as chooseEmployees({}) does in
    // formKeepsWhatItWasGiven.
    pick({"A Usta", "B Usta"}, {});
    QCOMPARE(form->state().employees(), QStringList({"employees/a", "employees/b"}));
    // Ticking C while A and B stay ticked gives a list of all three, which replaces the old one.
    pick({}, {"C Usta"});
    QCOMPARE(form->state().employees(), QStringList({"employees/a", "employees/b", "employees/c"}));
    QCOMPARE(form->employeeChips()->shownNames(), QStringList({"A Usta", "B Usta", "C Usta"}));
    employeeList().replaceAll({});
}

// The agenda page's key is all a sub-user needs to store an entry; the window closes once stored.
void TestAgenda::subUserWithAgendaKeyStoresEntry()
{
    AgendaFixture f;
    // The sub-user is given only the agenda menu key.
    actAsSubUser(*f.service, f.service->company().domain, {"menu_access_agenda"});
    AgendaItemsAdd *form = tapWeekAt14_30(f);
    QVERIFY(form);
    form->titleField()->insertPlainText("Beton dökümü");
    form->save();
    QTRY_COMPARE(f.sentRecords().size(), 1);
    QTRY_VERIFY(f.mdi.windows().isEmpty());
}

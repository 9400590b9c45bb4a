/*
 * Exercises the employee timeline, an EmployeeAgendaWidget opened on the agenda id kTimeline,
 * against an AgendaFixture service. The tests cover one row per non-archived employee in list
 * order, entry colours, dragging bars between days and rows, the bar menu's duplicate and delete,
 * taps on empty cells, and loads that race pushes or reconnections. Each test fills the global
 * employee list, seeds entries built by assignedEntryJson, and opens the widget through
 * timeline(), which waits until the load is requested and the rows match the active employees.
 * Bars are found through the view's layout with barOf and driven with real mouse events. Results
 * are read back from the fixture's sentRecords, the widget's items() and the view's data.
 */
#include "test_agenda.h"

#include "agenda_fixture.h"
#include "agenda_times.h"
#include "test_client.h"

#include "agenda/agenda_appointments.h"
#include "agenda/agenda_items_add.h"
#include "agenda/employee_agenda_look.h"
#include "agenda/employee_agenda_widget.h"
#include "agenda/scheduler/scheduler.h"
#include "records/agenda_model.h"
#include "records/employee_model.h"
#include "server/collection_service.h"
#include "server/push_channel.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWebSocket>

#include <memory>

namespace {

// The agenda id shared by the widget's AgendaModel and every f.seed call, so seeded entries belong
// to the agenda the timeline loads.
const QString kTimeline = QStringLiteral("agenda/employees");
// Employees "employees/e0" … in list order; those at `passive` are archived.
void setNumberedEmployees(int count, const QList<int> &passive = {})
{
    QList<std::shared_ptr<EmployeeModel>> list;
    for (int i = 0; i < count; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/e%1").arg(i);
        employee->name = QStringLiteral("kişi %1").arg(i);
        // Even indexes get "male" and odd ones "female", so e0 is male and e1 female.
        employee->gender = i % 2 ? "female" : "male";
        employee->archived = passive.contains(i);
        list.append(employee);
    }
    // Replaces the whole global list, which outlives the test and is what timeline() counts active
    // rows from.
    employeeList().replaceAll(list);
}

// Builds a stored-looking entry with id "agenda_items/<key>", title `key`, the times ms(day, 9) to
// ms(day, 11), the given employees as personnel_data and created_at 1234, a value the drag and
// duplicate tests expect to survive.
QJsonObject assignedEntryJson(const QString &key, int day, const QStringList &employees,
                              const QString &color = {})
{
    QJsonObject entry{{"_id", "agenda_items/" + key},
                      {"title", key},
                      {"start_date", ms(day, 9)},
                      {"end_date", ms(day, 11)},
                      {"personnel_data", QJsonArray::fromStringList(employees)},
                      {"created_at", 1234}};
    // With an empty `color` the field is absent, so the entry takes the widget's own default
    // colour, as the "plain" entry checks.
    if (!color.isEmpty())
        entry.insert("color", color);
    return entry;
}

// Creates and shows a timeline that the caller owns and must delete, and returns once its rows are
// laid out.
EmployeeAgendaWidget *timeline(AgendaFixture &f)
{
    auto *widget = new EmployeeAgendaWidget(AgendaModel{.id = kTimeline});
    widget->resize(1000, 760);
    widget->show();
    // A failed expose only warns; the waits below and the caller's assertions decide the outcome.
    if (!QTest::qWaitForWindowExposed(widget))
        qWarning("the timeline is not shown");
    (void)QTest::qWaitFor([&] { return f.recorder->actions().contains("collection.filter"); });
    // The rows are laid out once the entries' load has answered.
    const auto active = std::count_if(employeeList().value().cbegin(), employeeList().value().cend(),
                                      [](const auto &employee) { return !employee->archived; });
    (void)QTest::qWaitFor([&] { return widget->scheduler()->view()->data().resources.size() == active; });
    // A short settle after the rows match. The qWaitFor results above are discarded, so a timeout
    // shows up only as a later failed comparison.
    QTest::qWait(100);
    return widget;
}

// Returns a pointer into the view's current appointment list, or nullptr when `id` is absent; it
// stays valid only until that data is replaced.
const Appointment *timelineAppointment(EmployeeAgendaWidget *widget, const QString &id)
{
    for (const Appointment &a : widget->scheduler()->view()->data().appointments)
        if (a.id == id)
            return &a;
    return nullptr;
}

// The bar of `id` in timeline row `row`.
QRectF barOf(EmployeeAgendaWidget *widget, const QString &id, int row)
{
    // An entry assigned to several employees is placed once per row, so both row and id must
    // match. An unplaced entry yields a null QRectF, which callers test with isNull.
    SchedulerView *view = widget->scheduler()->view();
    for (const auto &placed : view->layout().placed())
        if (placed.row == row && view->data().appointments[placed.index].id == id)
            return placed.rect;
    return {};
}

void drag(SchedulerView *view, const QPoint &from, const QPoint &to)
{
    // The extra 10-pixel move before the jump to `to` makes the gesture a move rather than a plain
    // click, which the view would report as a tap.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(10, 0));
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

void chooseBarMenuEntry(EmployeeAgendaWidget *widget, const QString &id, int row, int entry)
{
    // Right-clicks the centre of the bar, which makes the view ask for that bar's menu.
    QTest::mouseClick(widget->scheduler()->view(), Qt::RightButton, {},
                      barOf(widget, id, row).center().toPoint());
    QMenu *menu = waitForPopup<QMenu>();
    // QVERIFY here returns only from this helper, so the calling test carries on and fails at its
    // next check.
    QVERIFY(menu);
    // `entry` is the action index: the tests use 0 to duplicate and 1 to delete.
    menu->actions().at(entry)->trigger();
    menu->close();
}

} // namespace

// Employees written during a run arrive by push and are appended to the list; the next sign-in
// loads the list from the service. The rows, and so their colours, stand as before.
void TestAgenda::timelineRowsKeptAfterANewSignIn()
{
    AgendaFixture f;
    // Starts empty, so the only rows are the three employees written below.
    employeeList().replaceAll({});
    TestClient manager(f.service->url(), f.service->token());
    for (const char *name : {"ali", "veli", "ayşe"}) {
        // Each write is a minute later than the last, giving distinct, increasing createdAt values
        // that the check after the loop confirms.
        Clock::setNow(Clock::now().addSecs(60));
        const TestClient::Reply reply =
            manager.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", name}}}});
        QVERIFY2(reply.errorCode().isEmpty(), qPrintable(reply.errorCode()));
        // As its push does: the stored record appended to the list.
        employeeList().append(std::make_shared<EmployeeModel>(EmployeeModel::fromJson(reply.object())));
    }
    QVERIFY(employeeList().value().last()->createdAt > employeeList().value().first()->createdAt);
    const auto rows = [](EmployeeAgendaWidget *widget) {
        QStringList ids;
        for (const auto &resource : widget->scheduler()->view()->data().resources)
            ids.append(resource.id);
        return ids;
    };
    // Rows of the first timeline, read while the list holds the records appended by hand.
    std::unique_ptr<EmployeeAgendaWidget> first(timeline(f));
    const QStringList before = rows(first.get());
    QCOMPARE(before.size(), 3);
    // Destroyed before the reload, so the second timeline is built only from the refetched list.
    first.reset();

    QObject context;
    // Reloads the lists from the service with no-op callbacks; only the completion of the returned
    // future is awaited.
    QFuture<void> done = CollectionService().fetchAllLists(
        &context, [](const QStringList &) {}, [] {});
    QTRY_VERIFY(done.isFinished());
    std::unique_ptr<EmployeeAgendaWidget> second(timeline(f));
    QCOMPARE(rows(second.get()), before);
    // Restores the real clock after the minute steps taken in the loop.
    Clock::reset();
}

void TestAgenda::timelineRowsAndColours()
{
    AgendaFixture f;
    // Eighteen employees with e4 archived, so seventeen rows are expected.
    setNumberedEmployees(18, {4});
    // e0 gets an entry with no colour, e1 two readable hex colours, and e2 one that cannot be read
    // as a colour.
    f.seed(assignedEntryJson("plain", 13, {"employees/e0"}), kTimeline);
    f.seed(assignedEntryJson("lime", 13, {"employees/e1"}, "CDDC39"), kTimeline);
    f.seed(assignedEntryJson("purple", 14, {"employees/e1"}, "673ab7"), kTimeline);
    f.seed(assignedEntryJson("broken", 14, {"employees/e2"}, "xyz123"), kTimeline);
    EmployeeAgendaWidget *widget = timeline(f);
    // items() holds all four stored entries, including the one the view leaves out.
    QTRY_COMPARE(widget->items().size(), 4);
    const SchedulerDataSource &data = widget->scheduler()->view()->data();
    // The passive fifth employee has no row and takes no colour: the 17th row is red A200 again.
    QCOMPARE(data.resources.size(), 17);
    // Row 4 is e5 because e4 is skipped: rows, and the colours given by row position, follow
    // active list order, not employee index.
    QCOMPARE(data.resources[4].id, "employees/e5");
    QCOMPARE(data.resources[16].color, QColor(0xFF, 0x52, 0x52));
    QCOMPARE(data.resources[1].color, QColor(0x7C, 0x4D, 0xFF));
    QCOMPARE(data.appointments.size(), 3); // the unreadable colour is left out
    QCOMPARE(timelineAppointment(widget, "agenda_items/plain")->color, QColor(0x21, 0x96, 0xF3));
    // textColor picks black over the light lime and white over the dark purple.
    QCOMPARE(AgendaAppointments::textColor(timelineAppointment(widget, "agenda_items/lime")->color),
             QColor(Qt::black));
    QCOMPARE(AgendaAppointments::textColor(timelineAppointment(widget, "agenda_items/purple")->color),
             QColor(Qt::white));
    // resourceIds carries personnel_data, which places the entry in e1's row only.
    QCOMPARE(timelineAppointment(widget, "agenda_items/lime")->resourceIds, QStringList{"employees/e1"});

    // A passive employee keeps a row until the view is prepared again.
    setNumberedEmployees(18, {4, 6});
    // Replacing the list alone does not rebuild the rows, so there are still seventeen.
    QCOMPARE(widget->scheduler()->view()->data().resources.size(), 17);
    // A new load rebuilds the rows from the current list and drops e6 as well.
    widget->loadAgendaItems();
    QTRY_COMPARE(widget->scheduler()->view()->data().resources.size(), 16);
    delete widget;
}

void TestAgenda::timelineDragSavesOrSnapsBack()
{
    AgendaFixture f;
    // Three employees, none archived, so rows 0 to 2 are e0, e1 and e2.
    setNumberedEmployees(3);
    // One entry on day 13 shared by e0 and e1, so it has a bar in both row 0 and row 1.
    f.seed(assignedEntryJson("e", 13, {"employees/e0", "employees/e1"}, "F44336"), kTimeline);
    EmployeeAgendaWidget *widget = timeline(f);
    QTRY_COMPARE(widget->items().size(), 1);
    SchedulerView *view = widget->scheduler()->view();
    const SchedulerLayout &layout = view->layout();

    // From e0's row on Wednesday into e2's row on Thursday: e1 stays, e0 gives way to e2.
    const QPoint from = barOf(widget, "agenda_items/e", 0).center().toPoint();
    // Column 3 is one day after the bar's column. As the checks show, the times shift from ms(13,
    // …) to ms(14, …) and keep 09 to 11; row 2 is e2.
    const QPoint to(int(layout.columnRect(3).center().x()), int(layout.rowRect(2).center().y()));
    drag(view, from, to);
    QTRY_COMPARE(f.sentRecords().size(), 1);
    const QJsonObject sent = f.sentRecords().first();
    // e0 is removed and e2 appended after e1, which keeps its place.
    QCOMPARE(sent.value("personnel_data").toArray(), QJsonArray({"employees/e1", "employees/e2"}));
    QCOMPARE(sent.value("start_date").toInteger(), ms(14, 9));
    QCOMPARE(sent.value("end_date").toInteger(), ms(14, 11));
    // Fields the drag does not touch, such as created_at, are sent as stored.
    QCOMPARE(sent.value("created_at").toInteger(), 1234);
    QTRY_COMPARE(widget->items().first().startDate, ms(14, 9));
    // The bar now shows in e2's row.
    QVERIFY(!barOf(widget, "agenda_items/e", 2).isNull());

    // Refused (service stopped): bar and entry go back to what is stored.
    f.service.reset();
    const QPoint again = barOf(widget, "agenda_items/e", 2).center().toPoint();
    // Same row, column 5, two more days, so the attempt sends ms(16, 9).
    drag(view, again, QPoint(int(layout.columnRect(5).center().x()), again.y()));
    QTRY_COMPARE(f.sentRecords().size(), 2);
    QCOMPARE(f.sentRecords().last().value("start_date").toInteger(), ms(16, 9));
    // The view's bar and the widget's item both return to the stored ms(14, 9).
    QTRY_COMPARE(timelineAppointment(widget, "agenda_items/e")->start.toMSecsSinceEpoch(), ms(14, 9));
    QCOMPARE(widget->items().first().startDate, ms(14, 9));
    // A later duplicate sends the stored times.
    chooseBarMenuEntry(widget, "agenda_items/e", 2, 0);
    // The duplicate is counted even though the service is still stopped.
    QTRY_COMPARE(f.sentRecords().size(), 3);
    QCOMPARE(f.sentRecords().last().value("start_date").toInteger(), ms(14, 9));
    delete widget;
}

void TestAgenda::timelineDuplicateAndDelete()
{
    // This fixture variant is followed by a wait for the push channel to connect, since the copy
    // and the deletion reach the widget only by push.
    AgendaFixture f(true);
    setNumberedEmployees(2);
    f.seed(assignedEntryJson("e", 13, {"employees/e0"}, "F44336"), kTimeline);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    EmployeeAgendaWidget *widget = timeline(f);
    QTRY_COMPARE(widget->items().size(), 1);

    // The copy keeps every field but its identity, with a palette colour; it shows with the push.
    socketChannel().holdFrames(true);
    chooseBarMenuEntry(widget, "agenda_items/e", 0, 0);
    QTRY_COMPARE(f.sentRecords().size(), 1);
    const QJsonObject copy = f.sentRecords().first();
    // The copy carries none of the original's identity fields.
    for (const char *absent : {"_id", "_key", "_rev"})
        QVERIFY2(!copy.contains(absent), absent);
    QCOMPARE(copy.value("created_at").toInteger(), 1234);
    QCOMPARE(copy.value("title"), QJsonValue("e"));
    QCOMPARE(copy.value("personnel_data").toArray(), QJsonArray({"employees/e0"}));
    const QString color = copy.value("color").toString();
    // The colour is sent as lowercase hex without '#' and must be one of the look's palette
    // colours.
    QCOMPARE(color, color.toLower());
    QVERIFY(EmployeeAgendaLook::palette().contains(QColor(QStringLiteral("#") + color)));
    QTest::qWait(300);
    // 300 ms after the send, with frames held, the widget still lists only the original.
    QCOMPARE(widget->items().size(), 1);
    socketChannel().holdFrames(false);
    // Stops holding and delivers what was held, which adds the copy.
    socketChannel().releaseHeldFrames();
    QTRY_COMPARE(widget->items().size(), 2);

    // "İptal" keeps the entry; "Sil" sends an archived copy and the push removes it.
    chooseBarMenuEntry(widget, "agenda_items/e", 0, 1);
    auto *dialog = waitForPopup<DeleteConfirmDialog>();
    QVERIFY(dialog);
    dialog->cancelButton()->click();
    QTest::qWait(200);
    // Cancelling sends nothing, so the count is still the duplicate's one.
    QCOMPARE(f.sentRecords().size(), 1);
    chooseBarMenuEntry(widget, "agenda_items/e", 0, 1);
    dialog = waitForPopup<DeleteConfirmDialog>();
    QVERIFY(dialog);
    dialog->deleteButton()->click();
    QTRY_COMPARE(f.sentRecords().size(), 2);
    QCOMPARE(f.sentRecords().last().value("archived"), QJsonValue(true));
    // The deleted entry is the original "e"; the copy, with its own id, is what remains.
    QTRY_COMPARE(widget->items().size(), 1);
    QVERIFY(!timelineAppointment(widget, "agenda_items/e"));
    delete widget;
}

void TestAgenda::timelineTapOnWeekendCell()
{
    AgendaFixture f;
    setNumberedEmployees(3);
    EmployeeAgendaWidget *widget = timeline(f);
    // Columns run from Monday 11 March, so column 5 is the Saturday named below.
    SchedulerView *view = widget->scheduler()->view();
    // Saturday 16 March 2024, the second employee's row.
    const QPoint saturday(int(view->layout().columnRect(5).center().x()),
                          int(view->layout().rowRect(1).center().y()));
    // A left click on an empty cell opens the new-entry form.
    QTest::mouseClick(view, Qt::LeftButton, {}, saturday);
    AgendaItemsAdd *form = f.openForm();
    QVERIFY(form);
    // The form is prefilled with the row's employee and the clicked day at 00:00; weekend columns
    // take taps like any other.
    QCOMPARE(form->state().employees(), QStringList{"employees/e1"});
    QCOMPARE(form->state().start(), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    delete widget;
}

void TestAgenda::timelineHeldLoadAndReconnection()
{
    // Set once for both halves: a single active employee, so timeline() waits for one row.
    setNumberedEmployees(1);
    {
        AgendaFixture f(true);
        f.seed(assignedEntryJson("e", 13, {"employees/e0"}), kTimeline);
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
        // The proxy holds the entries' load request, so its reply stays pending until releaseAll.
        f.proxy->holdAction("collection.filter");
        // Built on the stack after the fixture, so it is destroyed first when the block ends;
        // constructing it starts the load.
        EmployeeAgendaWidget widget(AgendaModel{.id = kTimeline});
        QTRY_COMPARE(f.proxy->heldCount(), 1);
        // Pushed while the load's reply is held: the older reply must not hide it.
        TestClient writer(f.service->url(), f.service->token());
        QJsonObject fresh = assignedEntryJson("y", 14, {"employees/e0"});
        // Without "_id" the record is stored as new; agenda_id names this agenda.
        fresh.remove("_id");
        fresh.insert("agenda_id", kTimeline);
        QVERIFY(writer.run("record.new", {{"collection", "agenda_items"}, {"record", fresh}})
                    .errorCode()
                    .isEmpty());
        QTest::qWait(300);
        // Nothing shows while the load is pending, not even the pushed entry.
        QCOMPARE(widget.items().size(), 0);
        f.proxy->releaseAll();
        // After the release, both the seeded entry and the pushed one are listed.
        QTRY_COMPARE(widget.items().size(), 2);
    }
    // Stored while the channel is down, so never pushed: the reload after the reconnection shows it.
    AgendaFixture f(true);
    f.seed(assignedEntryJson("e", 13, {"employees/e0"}), kTimeline);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    EmployeeAgendaWidget *widget = timeline(f);
    QTRY_COMPARE(widget->items().size(), 1);
    // Aborting the socket drops the channel; if no socket child is found, the reconnecting wait
    // below times out.
    if (auto *socket = socketChannel().findChild<QWebSocket *>())
        socket->abort();
    f.seed(assignedEntryJson("late", 15, {"employees/e0"}), kTimeline);
    // Waiting for reconnecting first ensures the connected state seen next belongs to the new
    // connection.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    // The reload that follows the reconnection brings the count to two.
    QTRY_COMPARE(widget->items().size(), 2);
    QVERIFY(timelineAppointment(widget, "agenda_items/late"));
    delete widget;
}

/*
 * Drives a calendar on seeded agenda entries through the fixture's recording proxy. It checks
 * which entries become appointments and in what colours, which stored view opens, and what drags,
 * duplicates and deletes send. It also checks the order of replies and pushes. The helpers place
 * the pointer at the laid-out rectangle of an appointment, so a test only needs an entry's id.
 * Replies are delayed or held at the proxy, so the tests can decide which answer arrives first.
 */
#include "test_agenda.h"

#include "agenda_fixture.h"
#include "agenda_times.h"
#include "test_client.h"

#include "agenda/agenda_appointments.h"
#include "agenda/default_agenda.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "server/push_channel.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWebSocket>

namespace {
// An entry lasting two hours, titled with its key; for example ("red", 13, 9) runs on 13 March
// from 09:00 to 11:00. The colour is stored only when one is given.
QJsonObject entryJson(const QString &key, int day, int hour, const QString &color = {})
{
    QJsonObject entry{{"_id", "agenda_items/" + key},
                      {"title", key},
                      {"start_date", ms(day, hour)},
                      {"end_date", ms(day, hour + 2)},
                      {"created_at", 0}};
    if (!color.isEmpty())
        entry.insert("color", color);
    return entry;
}

// Points into the view's current appointments, so the pointer is good only until the view's data
// changes. Returns null when the entry is not shown as an appointment.
const Appointment *appointment(DefaultAgenda *calendar, const QString &id)
{
    for (const Appointment &a : calendar->scheduler()->view()->data().appointments)
        if (a.id == id)
            return &a;
    return nullptr;
}

// Shows the week of 13 March 2024 and drags `id` by `hours` within its day.
void dragBy(DefaultAgenda *calendar, const QString &id, int hours)
{
    // The week view of 13 March, scrolled to 06:00, shows the seeded 09:00 entries. The pointer
    // moves hours × kHourHeight pixels, so a drag of 2 from 09:00 lands at 11:00.
    SchedulerView *view = calendar->scheduler()->view();
    calendar->scheduler()->controller()->setView(SchedulerViewType::week);
    calendar->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
    view->scrollToHour(6);
    QRectF rect;
    for (const auto &placed : view->layout().placed())
        if (view->data().appointments[placed.index].id == id)
            rect = placed.rect;
    const QPoint from = rect.center().toPoint();
    const QPoint to = from + QPoint(0, int(hours * SchedulerLayout::kHourHeight));
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(0, 10));
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// Right-clicks the appointment's centre and triggers the menu action at index entry; the tests use
// 0 to duplicate and 1 to delete.
void chooseMenuEntry(DefaultAgenda *calendar, const QString &id, int entry)
{
    SchedulerView *view = calendar->scheduler()->view();
    for (const auto &placed : view->layout().placed())
        if (view->data().appointments[placed.index].id == id) {
            QTest::mouseClick(view, Qt::RightButton, {}, placed.rect.center().toPoint());
            break;
        }
    QMenu *menu = waitForPopup<QMenu>();
    QVERIFY(menu);
    menu->actions().at(entry)->trigger();
    menu->close();
}

void answerDelete(bool yes)
{
    auto *dialog = waitForPopup<DeleteConfirmDialog>();
    QVERIFY(dialog);
    (yes ? dialog->deleteButton() : dialog->cancelButton())->click();
}

} // namespace

// Six entries are seeded in agenda a1 and one in a2.
void TestAgenda::entriesFromTheService()
{
    AgendaFixture f;
    f.seed(entryJson("red", 13, 9, "F44336"));
    f.seed(entryJson("lime", 13, 12, "cddc39"));
    f.seed(entryJson("plain", 14, 9));
    f.seed(entryJson("hash", 14, 12, "#F44336"));
    QJsonObject noEnd = entryJson("noend", 15, 9);
    noEnd.remove("end_date");
    f.seed(noEnd);
    f.seed(QJsonObject{{"_id", "agenda_items/archived"},
                       {"start_date", ms(15, 9)},
                       {"end_date", ms(15, 10)},
                       {"archived", true}});
    f.seed(entryJson("other", 13, 9), "agenda/a2");
    DefaultAgenda *calendar = f.calendar();
    // Five items: the archived entry and the other agenda's entry are left out. Three
    // appointments: the entry with a leading # in its colour and the one without an end stay items
    // but are not placed.
    QTRY_COMPARE(calendar->items().size(), 5);
    QCOMPARE(calendar->scheduler()->view()->data().appointments.size(), 3);
    // Text is white on red and black on lime.
    QCOMPARE(AgendaAppointments::textColor(appointment(calendar, "agenda_items/red")->color),
             QColor(Qt::white));
    QCOMPARE(AgendaAppointments::textColor(appointment(calendar, "agenda_items/lime")->color),
             QColor(Qt::black));
    // An entry without a colour takes 0x2196F3.
    QCOMPARE(appointment(calendar, "agenda_items/plain")->color, QColor(0x21, 0x96, 0xF3));
    QCOMPARE(appointment(calendar, "agenda_items/red")->color.alpha(), 255);
    QVERIFY(!appointment(calendar, "agenda_items/hash"));
    QVERIFY(!appointment(calendar, "agenda_items/noend"));

    // Another agenda starts afresh.
    calendar->setId("agenda/a2");
    // setId loads again, and only a2's single entry remains.
    QTRY_COMPARE(calendar->items().size(), 1);
    QVERIFY(appointment(calendar, "agenda_items/other"));
    delete calendar;
}

void TestAgenda::storedViewOpens_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<SchedulerViewType>("view");
    // Nothing stored and an empty string both open the month view, a known name opens that view,
    // and an unknown name opens the day view.
    QTest::newRow("nothing stored") << QVariant() << SchedulerViewType::month;
    QTest::newRow("empty") << QVariant("") << SchedulerViewType::month;
    QTest::newRow("work week") << QVariant("CalendarView.workWeek") << SchedulerViewType::workWeek;
    QTest::newRow("unknown") << QVariant("CalendarView.schedule") << SchedulerViewType::day;
}

void TestAgenda::storedViewOpens()
{
    QFETCH(QVariant, stored);
    QFETCH(SchedulerViewType, view);
    AgendaFixture f;
    // An invalid QVariant stores nothing, unlike the empty row, which stores an empty string.
    if (stored.isValid())
        LocalDB::instance().store().setValue(DefaultAgenda::kViewKey, stored);
    DefaultAgenda calendar(AgendaFixture::kAgenda);
    QCOMPARE(calendar.scheduler()->controller()->view(), view);
    if (view == SchedulerViewType::workWeek) {
        const QList<QDate> dates = calendar.scheduler()->view()->layout().dates();
        QCOMPARE(dates.size(), 5);
        // A work week is five dates from Monday (day 1) to Friday (day 5).
        QCOMPARE(dates.first().dayOfWeek(), 1);
        QCOMPARE(dates.last().dayOfWeek(), 5);
    }
    // Every navigation writes the view.
    calendar.scheduler()->controller()->setView(SchedulerViewType::week);
    QCOMPARE(LocalDB::instance().store().value(DefaultAgenda::kViewKey).toString(), "CalendarView.week");
}

void TestAgenda::dragSavesOrSnapsBack()
{
    AgendaFixture f;
    f.seed(entryJson("e", 13, 9, "F44336"));
    DefaultAgenda *calendar = f.calendar();
    QTRY_COMPARE(calendar->items().size(), 1);
    // The entry moves from 09:00–11:00 to 11:00–13:00, sent with its colour and id unchanged.
    dragBy(calendar, "agenda_items/e", 2);
    QTRY_COMPARE(f.sentRecords().size(), 1);
    QJsonObject sent = f.sentRecords().first();
    QCOMPARE(sent.value("start_date").toInteger(), ms(13, 11));
    QCOMPARE(sent.value("end_date").toInteger(), ms(13, 13));
    QCOMPARE(sent.value("color"), QJsonValue("F44336"));
    QCOMPARE(sent.value("_id"), QJsonValue("agenda_items/e"));
    // The start and the revision come from the reply.
    QTRY_COMPARE(calendar->items().first().startDate, ms(13, 11)); // the reply is taken
    QVERIFY(calendar->items().first().rev.has_value());

    // A refused delete (service stopped) keeps the entry unarchived for the next drag, which the
    // stopped service refuses too: the appointment goes back.
    f.service.reset();
    chooseMenuEntry(calendar, "agenda_items/e", 1);
    answerDelete(true);
    QTRY_COMPARE(f.sentRecords().size(), 2);
    QCOMPARE(f.sentRecords().last().value("archived"), QJsonValue(true));
    // Gives the refused delete time to come back before the next drag.
    QTest::qWait(200);
    dragBy(calendar, "agenda_items/e", 1);
    QTRY_COMPARE(f.sentRecords().size(), 3);
    // The refused delete left the entry unarchived, and the refused drag puts the appointment back
    // at 11:00, its last stored start.
    QCOMPARE(f.sentRecords().last().value("archived"), QJsonValue(false));
    QTRY_COMPARE(appointment(calendar, "agenda_items/e")->start.toMSecsSinceEpoch(), ms(13, 11));
    delete calendar;
}

// Two drags of one entry, the second before the service has answered the first: the second waits
// for that answer and goes with the revision it gave, so the service takes it as the user's own
// next change, not someone else's. Both are stored, the second last.
void TestAgenda::secondDragBeforeTheFirstReply()
{
    AgendaFixture f;
    QJsonObject entry = entryJson("e", 13, 9);
    // A known first revision lets the test tell the first send from the second.
    entry.insert("_rev", "ilk");
    f.seed(entry);
    DefaultAgenda *calendar = f.calendar();
    QTRY_COMPARE(calendar->items().size(), 1);
    // Replies to record.new are delayed, not held, so heldCount stays 0.
    f.proxy->delayAction("record.new", std::chrono::milliseconds(600));
    dragBy(calendar, "agenda_items/e", 2);
    QTRY_COMPARE(f.sentRecords().size(), 1);
    QCOMPARE(f.sentRecords().first().value("_rev"), QJsonValue("ilk"));
    QCOMPARE(f.proxy->heldCount(), 0);
    dragBy(calendar, "agenda_items/e", 1);
    QTRY_COMPARE(f.sentRecords().size(), 2);
    const QJsonObject second = f.sentRecords().last();
    // The second send carries the revision from the first reply rather than ilk.
    QVERIFY(second.value("_rev") != QJsonValue("ilk"));
    const qint64 secondStart = second.value("start_date").toInteger();
    // The exact hour is not asserted, only that it is neither 09:00 nor the first drag's 11:00.
    QVERIFY(secondStart != ms(13, 9) && secondStart != ms(13, 11));

    // A client straight to the service, bypassing the proxy, reads what was stored.
    TestClient client(f.service->url(), f.service->token());
    const auto stored = [&client] {
        const QJsonArray found =
            client.listAll("collection.filter", {{"collection", "agenda_items"},
                                                 {"query", "(r._id == @id)"},
                                                 {"vars", QJsonObject{{"id", "agenda_items/e"}}}});
        // An empty object when nothing is found, so the comparisons below fail instead of reading
        // past the end.
        return found.isEmpty() ? QJsonObject() : found.first().toObject();
    };
    QTRY_COMPARE(calendar->items().first().startDate, secondStart);
    QCOMPARE(stored().value("start_date").toInteger(), secondStart);
    QCOMPARE(stored().value("_rev"), QJsonValue(calendar->items().first().rev.value_or(QString())));
    delete calendar;
}

void TestAgenda::duplicateAndDelete()
{
    AgendaFixture f;
    f.seed(entryJson("e", 13, 9));
    DefaultAgenda *calendar = f.calendar();
    calendar->scheduler()->controller()->setView(SchedulerViewType::week);
    calendar->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
    QTRY_COMPARE(calendar->items().size(), 1);

    chooseMenuEntry(calendar, "agenda_items/e", 0);
    QTRY_COMPARE(f.sentRecords().size(), 1);
    const QJsonObject copy = f.sentRecords().first();
    // The copy carries no identity or stamps, so the service makes it a new entry.
    for (const char *absent : {"_id", "_key", "_rev", "created_at", "updated_at", "created_by"})
        QVERIFY2(!copy.contains(absent), absent);
    QCOMPARE(copy.value("title"), QJsonValue("e"));
    QTRY_COMPARE(calendar->items().size(), 2); // reloaded

    // Cancelled: nothing is sent. Confirmed: an archived copy, then a reload.
    chooseMenuEntry(calendar, "agenda_items/e", 1);
    answerDelete(false);
    QTest::qWait(200);
    QCOMPARE(f.sentRecords().size(), 1);
    chooseMenuEntry(calendar, "agenda_items/e", 1);
    answerDelete(true);
    QTRY_COMPARE(f.sentRecords().size(), 2);
    // A confirmed delete sends the entry archived, and the reload drops it.
    QCOMPARE(f.sentRecords().last().value("archived"), QJsonValue(true));
    QTRY_COMPARE(calendar->items().size(), 1);
    delete calendar;
}

void TestAgenda::pushesOfTheAgenda()
{
    AgendaFixture f(true);
    f.seed(entryJson("e", 13, 9));
    DefaultAgenda *calendar = f.calendar();
    QTRY_COMPARE(calendar->items().size(), 1);
    // Writes go straight to the service, so the calendar learns of them only by push.
    TestClient writer(f.service->url(), f.service->token());
    auto write = [&](QJsonObject record) {
        const TestClient::Reply reply =
            writer.run("record.new", {{"collection", "agenda_items"}, {"record", record}});
        QVERIFY2(reply.errorCode().isEmpty(), reply.body.constData());
    };
    QJsonObject other = entryJson("x", 13, 9);
    // Without _id the service creates a new record.
    other.remove("_id");
    other.insert("agenda_id", "agenda/a2");
    write(other);
    QJsonObject fresh = entryJson("y", 14, 9);
    fresh.remove("_id");
    fresh.insert("agenda_id", AgendaFixture::kAgenda);
    write(fresh);
    QTRY_COMPARE(calendar->items().size(), 2);
    QCOMPARE(calendar->items().last().title, "y");
    // The first item, e, is written back archived, and its push removes it.
    QJsonObject archived = calendar->items().first().toJson();
    archived.insert("archived", true);
    write(archived);
    QTRY_COMPARE(calendar->items().size(), 1);
    QCOMPARE(calendar->scheduler()->view()->data().appointments.size(), 1);
    delete calendar;
}

void TestAgenda::lateRepliesAfterLeaving()
{
    AgendaFixture f;
    f.seed(entryJson("e", 13, 9));
    f.proxy->holdAction("collection.filter");
    auto *calendar = new DefaultAgenda(AgendaFixture::kAgenda);
    calendar->show();
    // The first load's reply is held at the proxy.
    QTRY_COMPARE(f.proxy->heldCount(), 1);
    // Another agenda replaces the held load; the first reply, when it comes, is dropped.
    calendar->setId("agenda/a2");
    QTRY_COMPARE(f.proxy->heldCount(), 2);
    // Release index 0 is the oldest held reply, the first agenda's load; the calendar ignores it
    // and stays empty.
    f.proxy->release(0);
    QTest::qWait(200);
    QCOMPARE(calendar->items().size(), 0);
    delete calendar;
    // After the deletion, index 0 is the a2 load.
    f.proxy->release(0);
    QTest::qWait(200); // a reply to a calendar that is gone does nothing
}

void TestAgenda::pushDuringLoadWaitsForIt()
{
    AgendaFixture f(true);
    f.seed(entryJson("e", 13, 9));
    // The channel is connected before the hold, so the write below is pushed while the load waits.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    f.proxy->holdAction("collection.filter");
    auto *calendar = new DefaultAgenda(AgendaFixture::kAgenda);
    QTRY_COMPARE(f.proxy->heldCount(), 1);
    // Written and pushed while the load's reply is held: the older reply must not hide it.
    TestClient writer(f.service->url(), f.service->token());
    QJsonObject fresh = entryJson("y", 14, 9);
    fresh.remove("_id");
    fresh.insert("agenda_id", AgendaFixture::kAgenda);
    QVERIFY(
        writer.run("record.new", {{"collection", "agenda_items"}, {"record", fresh}}).errorCode().isEmpty());
    QTest::qWait(300);
    // The push is not applied on its own while the load is pending.
    QCOMPARE(calendar->items().size(), 0);
    f.proxy->releaseAll();
    // After the release both are shown: e from the load and y from the push.
    QTRY_COMPARE(calendar->items().size(), 2);
    QTest::qWait(100);
    QCOMPARE(calendar->scheduler()->view()->data().appointments.size(), 2);
    delete calendar;
}

void TestAgenda::reloadAfterReconnection()
{
    AgendaFixture f(true);
    f.seed(entryJson("e", 13, 9));
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    DefaultAgenda *calendar = f.calendar();
    QTRY_COMPARE(calendar->items().size(), 1);
    // If no QWebSocket child is found, nothing is aborted and the wait for reconnecting fails.
    if (auto *socket = socketChannel().findChild<QWebSocket *>())
        socket->abort();
    // Stored while the channel is down, so never pushed.
    f.seed(entryJson("late", 14, 9));
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    // After reconnecting, the calendar loads again and picks up the entry seeded while the channel
    // was down.
    QTRY_COMPARE(calendar->items().size(), 2);
    QVERIFY(appointment(calendar, "agenda_items/late"));
    delete calendar;
}

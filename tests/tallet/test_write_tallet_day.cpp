#include "test_program.h"
#include "write_fixture.h"

#include "../server/recording_notifier.h"
#include "crew_writes.h"
#include "test_client.h"

#include "records/employee_model.h"
#include "server/server.h"
#include "shell/controls/confirm_button.h"
#include "shell/style/app_fonts.h"
#include "tallet/crew_notes.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/tallet_employee_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>

namespace {

qint64 dayMs(int day, int hour = 0)
{
    return QDate(2025, 12, day).startOfDay().addSecs(hour * 3600).toMSecsSinceEpoch();
}

// The live timesheet entries of an employee on a day of December 2025, as the service holds them.
int timesheetsOn(WriteFixture &fixture, const QString &employee, int day)
{
    TestClient client(fixture.service->url(), fixture.service->token());
    const QJsonArray entries = client.listAll(
        "collection.filter",
        {{"collection", "ledger"},
         {"query", "(r._from == @id) AND (r.date >= @start) AND (r.date < @end) AND (r.archived != true)"},
         {"vars", QJsonObject{{"id", employee}, {"start", dayMs(day)}, {"end", dayMs(day + 1)}}}});
    int count = 0;
    for (const QJsonValue &entry : entries)
        count += entry.toObject().value("tags").toArray().contains("tallet") ? 1 : 0;
    return count;
}

// Writes a timesheet of the crew through the service, as another window's save does.
void writeElsewhere(WriteFixture &fixture, const QStringList &crew, int day)
{
    TestClient other(fixture.service->url(), fixture.service->token());
    const TestClient::Reply reply =
        other.run("record.new", crewTimesheetWrite(crew, dayMs(day, 12), dayMs(day), dayMs(day + 1)));
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
}

// A ledger entry of the employee that is no timesheet: an expense he paid himself.
QString seedExpense(WriteFixture &fixture, const QString &employee, qint64 date, const QString &key)
{
    fixture.service->seed(fixture.service->company().domain, {{"_id", "ledger/" + key},
                                                              {"_key", key},
                                                              {"_from", employee},
                                                              {"_to", "accounts/other_expenses"},
                                                              {"date", date},
                                                              {"value", 40},
                                                              {"currency", "TRY"},
                                                              {"tags", QJsonArray{"expense", "yemek"}}});
    return "ledger/" + key;
}

QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

} // namespace

// The bulk timesheet page writes each person once a day: it saves only for a day whose entries it
// knows, follows the day's pushes, counts only timesheet entries, and names whom it leaves out.
class TestWriteTalletDay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    void init() { Clock::setNow(QDateTime(QDate(2025, 12, 9), QTime(10, 0))); }
    void cleanup() { Clock::reset(); }

    void nothingIsSavedWhileTheChangedDayLoads();
    void personWrittenElsewhereMovesToTheWrittenTab();
    void twoPagesSavingTogetherWriteEachOnce();
    void onlyTimesheetsMakeAPersonWritten();
    void countAndNotesFollowWhoWillBeWritten_data();
    void countAndNotesFollowWhoWillBeWritten();
    void failedSaveLeavesTheDescriptionAlone();
};

// Ali is written on 10 December. Ticked on the 9th with Veli, the date goes to the 10th: while that
// day loads nothing can be saved; once loaded Ali is on the written tab and only Veli is written.
void TestWriteTalletDay::nothingIsSavedWhileTheChangedDayLoads()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    const QString veli = fixture.addEmployee("veli", "veli", 100);
    fixture.seedEntry(ali, dayMs(10), "t1");
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateListState &panel = page->panel()->state();
    panel.setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    page->state().toggleSelection(ali);
    page->state().toggleSelection(veli);
    QVERIFY(page->saveButton()->isEnabled());

    fixture.proxy->holdAction("collection.filter");
    panel.setDate(QDate(2025, 12, 10));
    QTRY_COMPARE(fixture.proxy->heldCount(), 1);
    QVERIFY(page->state().isLoading());
    QVERIFY(!page->saveButton()->isEnabled());
    page->save();
    QTest::qWait(200);
    QVERIFY(fixture.sent("record.new").isEmpty());

    fixture.proxy->stopHolding("collection.filter");
    fixture.proxy->releaseAll();
    QVERIFY(fixture.waitIdle(page));
    QVERIFY(page->state().isWritten(ali));
    QCOMPARE(page->state().selectedIds(), QStringList{veli});
    QCOMPARE(page->countLabel()->text(), QStringLiteral("1"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(page->state().isWritten(veli));
    QCOMPARE(timesheetsOn(fixture, ali, 10), 1);
    QCOMPARE(timesheetsOn(fixture, veli, 10), 1);
}

// Eleven ticked on 19 December; Cem's timesheet of the day is written elsewhere. The push moves him
// to the written tab and the page names him; the save writes the other ten, and Cem once.
void TestWriteTalletDay::personWrittenElsewhereMovesToTheWrittenTab()
{
    Clock::setNow(QDateTime(QDate(2025, 12, 19), QTime(10, 0)));
    WriteFixture fixture;
    RecordingNotifier toasts;
    QStringList crew;
    for (int i = 1; i <= 11; ++i)
        crew.append(fixture.addEmployee(QStringLiteral("e%1").arg(i), QStringLiteral("işçi %1").arg(i), 100));
    const QString cem = fixture.addEmployee("cem", "cem", 850.0 / 8);
    crew.replace(4, cem);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    for (const QString &id : crew)
        page->state().toggleSelection(id);
    QCOMPARE(page->countLabel()->text(), QStringLiteral("11"));

    writeElsewhere(fixture, {cem}, 19);
    QTRY_VERIFY(page->state().isWritten(cem));
    QVERIFY(!page->state().isSelected(cem));
    QVERIFY(page->model(1)->ids().contains(cem));
    QCOMPARE(page->countLabel()->text(), QStringLiteral("10"));
    QCOMPARE(
        CrewNotes::lines(page->state()),
        QStringList{QStringLiteral("Cem: bu güne talleti yazıldı, “Tallet Yazılmış” sekmesine taşındı")});
    QVERIFY(page->notes()->isVisible());

    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    QTRY_COMPARE(toasts.successes.size(), 1);
    QCOMPARE(toasts.successes.first().message, QStringLiteral("10 personelin talleti kaydedildi."));
    QCOMPARE(timesheetsOn(fixture, cem, 19), 1);
    for (const QString &id : crew)
        QCOMPARE(timesheetsOn(fixture, id, 19), 1);
    QTRY_COMPARE(page->model(1)->ids().size(), 11);
}

// Two pages (two windows) tick Ali and Veli and save at the same moment: each is stored once, and
// the page that came second names them as written elsewhere and says that nothing was saved.
void TestWriteTalletDay::twoPagesSavingTogetherWriteEachOnce()
{
    WriteFixture fixture;
    RecordingNotifier toasts;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    const QString veli = fixture.addEmployee("veli", "veli", 100);
    DesktopWriteTallet *pages[2] = {fixture.page(), fixture.page()};
    for (DesktopWriteTallet *page : pages) {
        page->panel()->state().setProjectId("projects/p1");
        QVERIFY(fixture.waitIdle(page));
        page->state().toggleSelection(ali);
        page->state().toggleSelection(veli);
        QVERIFY(page->saveButton()->isEnabled());
    }
    pages[0]->save();
    pages[1]->save();
    QVERIFY(fixture.waitIdle(pages[0]) && fixture.waitIdle(pages[1]));
    QTRY_COMPARE(toasts.successes.size() + toasts.errors.size(), 2);
    QCOMPARE(toasts.successes.size(), 1);
    QCOMPARE(toasts.successes.first().message, QStringLiteral("2 personelin talleti kaydedildi."));
    QCOMPARE(toasts.errors.first().message,
             QStringLiteral("Hiçbir tallet kaydedilmedi: seçilen personelin bu güne talleti var."));
    QCOMPARE(timesheetsOn(fixture, ali, 9), 1);
    QCOMPARE(timesheetsOn(fixture, veli, 9), 1);
    QStringList named;
    for (DesktopWriteTallet *page : pages)
        named += CrewNotes::lines(page->state());
    QCOMPARE(sorted(named),
             (QStringList{QStringLiteral("Ali: bu güne başka yerden tallet yazılmıştı, kaydedilmedi"),
                          QStringLiteral("Veli: bu güne başka yerden tallet yazılmıştı, kaydedilmedi")}));
    for (DesktopWriteTallet *page : pages)
        QTRY_COMPARE(sorted(page->model(1)->ids()), sorted({ali, veli}));
}

// Deniz paid an expense himself on the day and has no timesheet: he stays to be written. Ali's
// expense of the day comes before his timesheet: the delete archives the timesheet, not the expense.
void TestWriteTalletDay::onlyTimesheetsMakeAPersonWritten()
{
    WriteFixture fixture;
    const QString deniz = fixture.addEmployee("deniz", "deniz", 100);
    const QString ali = fixture.addEmployee("ali", "ali", 100);
    const QString denizExpense = seedExpense(fixture, deniz, dayMs(9, 1), "x1");
    const QString aliExpense = seedExpense(fixture, ali, dayMs(9, 1), "x2");
    const QString aliTimesheet = fixture.seedEntry(ali, dayMs(9, 2), "t1");
    DesktopWriteTallet *page = fixture.page();
    QVERIFY(!page->state().isWritten(deniz));
    QCOMPARE(page->model(0)->ids(), QStringList{deniz});
    QCOMPARE(page->model(1)->ids(), QStringList{ali});
    page->selectAllButton()->click();
    QCOMPARE(page->state().selectedIds(), QStringList{deniz});

    auto *button = page->list(1)->indexWidget(page->model(1)->index(0))->findChild<ConfirmButton *>();
    QVERIFY(button);
    button->currentButton()->click();
    button->currentButton()->click();
    QVERIFY(fixture.waitIdle(page));
    QTRY_COMPARE(fixture.sent("ledger.archive").size(), 1);
    QCOMPARE(fixture.sent("ledger.archive").first().value("ids").toArray(), QJsonArray{aliTimesheet});
    TestClient client(fixture.service->url(), fixture.service->token());
    const QJsonArray live =
        client.listAll("collection.filter", {{"collection", "ledger"}, {"query", "(r.archived != true)"}});
    QStringList liveIds;
    for (const QJsonValue &entry : live)
        liveIds.append(entry.toObject().value("_id").toString());
    QCOMPARE(sorted(liveIds), sorted({denizExpense, aliExpense}));
}

// The count is of those who will be written; a person a change or a push leaves out is named with
// the reason, and a tick a currency hid comes back with the currency.
void TestWriteTalletDay::countAndNotesFollowWhoWillBeWritten_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("count");
    QTest::newRow("rate set to 0 by a push") << "rate"
                                             << "Usta 3: TRY saat ücreti yok, yazılmayacak" << 9;
    QTest::newRow("made passive by a push") << "passive"
                                            << "Usta 3: pasif personel, yazılmayacak" << 9;
    QTest::newRow("written elsewhere")
        << "written"
        << "Usta 3: bu güne talleti yazıldı, “Tallet Yazılmış” sekmesine taşındı" << 9;
    QTest::newRow("currency away and back") << "currency" << QString() << 10;
}

void TestWriteTalletDay::countAndNotesFollowWhoWillBeWritten()
{
    QFETCH(QString, change);
    QFETCH(QString, note);
    QFETCH(int, count);
    WriteFixture fixture;
    RecordingNotifier toasts;
    QStringList crew;
    for (int i = 1; i <= 10; ++i)
        crew.append(fixture.addEmployee(QStringLiteral("e%1").arg(i), QStringLiteral("usta %1").arg(i), 100));
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateListState &panel = page->panel()->state();
    panel.setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    page->selectAllButton()->click();
    QCOMPARE(page->countLabel()->text(), QStringLiteral("10"));

    const auto pushEmployee = [&](const std::function<void(QJsonObject &)> &edit) {
        QJsonObject record = page->state().employee(crew[2])->toJson();
        edit(record);
        TestClient client(fixture.service->url(), fixture.service->token());
        QVERIFY(client.run("record.new", {{"collection", "employees"}, {"record", record}})
                    .errorCode()
                    .isEmpty());
    };
    if (change == "rate") {
        pushEmployee([](QJsonObject &record) { record.insert("hourly_rates", QJsonObject{{"TRY", 0}}); });
    } else if (change == "passive") {
        pushEmployee([](QJsonObject &record) { record.insert("archived", true); });
    } else if (change == "written") {
        writeElsewhere(fixture, {crew[2]}, 9);
    } else if (change == "currency") {
        QComboBox *currency = page->panel()->currencyBox();
        Q_EMIT currency->activated(currency->findData("USD"));
        QTRY_COMPARE(page->countLabel()->text(), QStringLiteral("0"));
        QCOMPARE(CrewNotes::lines(page->state()).size(), 10);
        QCOMPARE(CrewNotes::lines(page->state()).first(),
                 QStringLiteral("Usta 1: USD saat ücreti yok, yazılmayacak"));
        QVERIFY(!page->saveButton()->isEnabled());
        Q_EMIT currency->activated(currency->findData("TRY"));
    }
    QTRY_COMPARE(page->countLabel()->text(), QString::number(count));
    QCOMPARE(CrewNotes::lines(page->state()), note.isEmpty() ? QStringList() : QStringList{note});
    QCOMPARE(page->model(0)->rowCount() >= count, true);

    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    QTRY_COMPARE(toasts.successes.size(), 1);
    QCOMPARE(toasts.successes.first().message,
             QStringLiteral("%1 personelin talleti kaydedildi.").arg(count));
    QCOMPARE(fixture.sent("record.new").last().value("_employees").toArray().size(), count);
    // The list shows every row without a sideways scroll bar.
    QVERIFY(!page->list(0)->horizontalScrollBar()->isVisible());
}

// A save that fails (the service out of reach) leaves the empty description empty.
void TestWriteTalletDay::failedSaveLeavesTheDescriptionAlone()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    page->state().toggleSelection(ali);
    // Nothing listens at the service's address any more.
    QUrl closed;
    {
        QTcpServer port;
        QVERIFY(port.listen(QHostAddress::LocalHost));
        closed = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port.serverPort()));
    }
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(closed, &error));
    page->save();
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(!page->state().isSaving());
    QCOMPARE(page->panel()->descriptionField()->toPlainText(), QString());
    QCOMPARE(page->state().selectedIds(), QStringList{ali});
}

CORVANA_QTEST_MAIN(test_write_tallet_day, TestWriteTalletDay)
#include "test_write_tallet_day.moc"

#include "test_program.h"
#include "write_fixture.h"

#include "crew_writes.h"
#include "heard_changes.h"
#include "test_client.h"

#include "records/employee_model.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "tallet/crew_notes.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/shift_template_strip.h"
#include "tallet/tallet_employee_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

qint64 decemberMs(int day, int hour = 0)
{
    return QDate(2025, 12, day).startOfDay().addSecs(hour * 3600).toMSecsSinceEpoch();
}

QStringList sortedIds(QStringList ids)
{
    ids.sort();
    return ids;
}

// Writes a timesheet of the crew through the service, as another window's save does.
void writeDayElsewhere(WriteFixture &fixture, const QStringList &crew, int day)
{
    TestClient other(fixture.service->url(), fixture.service->token());
    const TestClient::Reply reply = other.run(
        "record.new", crewTimesheetWrite(crew, decemberMs(day, 12), decemberMs(day), decemberMs(day + 1)));
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
}

// The employee with a rate in USD too, as a push of his record would bring it.
void giveUsdRate(const QString &id, double rate)
{
    for (qsizetype row = 0; row < employeeList().size(); ++row) {
        if (employeeList().at(row)->id != id)
            continue;
        auto changed = std::make_shared<EmployeeModel>(*employeeList().at(row));
        CurrencyRates rates = changed->hourlyRates.value_or(CurrencyRates{});
        rates.usdAmount = rate;
        changed->hourlyRates = rates;
        employeeList().replaceAt(row, changed);
    }
}

void chooseCurrency(DesktopWriteTallet *page, const QString &code)
{
    QComboBox *currency = page->panel()->currencyBox();
    Q_EMIT currency->activated(currency->findData(code));
}

} // namespace

// What the bulk timesheet page says of its crew holds for the day it shows: notes, ticks, counts,
// the tabs of a day not known yet, and the colours of the theme chosen.
class TestWriteTalletNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    void init() { Clock::setNow(QDateTime(QDate(2025, 12, 9), QTime(10, 0))); }
    void cleanup() { Clock::reset(); }

    void notesHoldForTheShownDay_data();
    void notesHoldForTheShownDay();
    void saveClearsOnlyTheTicksItWrote();
    void dayNotKnownWaitsAndIsTriedAgain_data();
    void dayNotKnownWaitsAndIsTriedAgain();
    void controlsFollowTheTheme();
};

// Ali and Veli ticked on 9 December; something makes Ali (or Veli) written on one day. On a day
// where he is written he is unticked and named; elsewhere he is ticked again and nobody is named.
void TestWriteTalletNotes::notesHoldForTheShownDay_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("day");           // the day shown after the change
    QTest::addColumn<QStringList>("notes"); // and the notes there
    QTest::addColumn<int>("otherDay");      // a day shown next
    QTest::newRow("date to a day he is written, and back")
        << "date" << 10 << QStringList{"Ali: bu güne talleti yazıldı, “Tallet Yazılmış” sekmesine taşındı"}
        << 9;
    QTest::newRow("left out by the save, then other days")
        << "save" << 9 << QStringList{"Veli: bu güne başka yerden tallet yazılmıştı, kaydedilmedi"} << 13;
    QTest::newRow("written elsewhere, then archived there")
        << "archive" << 9 << QStringList{"Ali: bu güne talleti yazıldı, “Tallet Yazılmış” sekmesine taşındı"}
        << 9;
}

void TestWriteTalletNotes::notesHoldForTheShownDay()
{
    QFETCH(QString, change);
    QFETCH(int, day);
    QFETCH(QStringList, notes);
    QFETCH(int, otherDay);
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    const QString veli = fixture.addEmployee("veli", "veli", 100);
    fixture.seedEntry(ali, decemberMs(10, 1), "t1");
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateListState &panel = page->panel()->state();
    panel.setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    page->state().toggleSelection(ali);
    page->state().toggleSelection(veli);

    if (change == "date") {
        panel.setDate(QDate(2025, 12, day));
    } else if (change == "save") {
        // Veli's timesheet of the day is stored where this page does not hear it.
        fixture.seedEntry(veli, decemberMs(9, 2), "t2");
        page->save();
    } else if (change == "archive") {
        writeDayElsewhere(fixture, {ali}, 9);
    }
    QVERIFY(fixture.waitIdle(page));
    const QString named = "employees/" + notes.first().section(u':', 0, 0).toLower();
    QTRY_VERIFY(page->state().isWritten(named));
    QCOMPARE(CrewNotes::lines(page->state()), notes);
    QVERIFY(!page->state().isSelected(named));
    QVERIFY(page->model(1)->ids().contains(named));

    if (change == "archive") {
        const QString archived = page->state().recordsOf(ali).first().id.toString();
        HeardChanges<LedgerModel> heard(ledgerChanges());
        TestClient other(fixture.service->url(), fixture.service->token());
        QVERIFY(other.run("ledger.archive", {{"ids", QJsonArray{archived}}}).errorCode().isEmpty());
        QTRY_VERIFY(heard.has(archived));
    } else {
        panel.setDate(QDate(2025, 12, otherDay));
    }
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(!page->state().isWritten(named));
    // Nobody is written there: nothing to say, and the tick is back.
    QCOMPARE(CrewNotes::lines(page->state()), QStringList());
    QVERIFY(!page->notes()->isVisible());
    QVERIFY(page->state().isSelected(named));
    QVERIFY(page->model(0)->ids().contains(named));
    const int ticked = change == "save" ? 1 : 2; // the save wrote Ali on the 9th
    QCOMPARE(page->countLabel()->text(), QString::number(ticked));
}

// On 14 December in TRY Ali, Veli (rates in TRY only) and Deniz are ticked; in USD only Deniz can be
// written. The save writes him; back in TRY, Ali and Veli are still ticked and counted.
void TestWriteTalletNotes::saveClearsOnlyTheTicksItWrote()
{
    Clock::setNow(QDateTime(QDate(2025, 12, 14), QTime(10, 0)));
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    const QString veli = fixture.addEmployee("veli", "veli", 100);
    const QString deniz = fixture.addEmployee("deniz", "deniz", 100);
    giveUsdRate(deniz, 10);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    for (const QString &id : {ali, veli, deniz})
        page->state().toggleSelection(id);
    chooseCurrency(page, "USD");
    QTRY_COMPARE(page->countLabel()->text(), QStringLiteral("1"));
    QCOMPARE(CrewNotes::lines(page->state()), (QStringList{"Ali: USD saat ücreti yok, yazılmayacak",
                                                           "Veli: USD saat ücreti yok, yazılmayacak"}));

    page->save();
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(page->state().isWritten(deniz));
    QCOMPARE(fixture.sent("record.new").size(), 1);
    QCOMPARE(fixture.sent("record.new").first().value("_employees").toArray().size(), 1);
    QCOMPARE(sortedIds(page->state().selectedIds()), sortedIds({ali, veli}));

    chooseCurrency(page, "TRY");
    QTRY_COMPARE(page->countLabel()->text(), QStringLiteral("2"));
    QCOMPARE(CrewNotes::lines(page->state()), QStringList());
    QCOMPARE(page->model(0)->ids().mid(0, 2), sortedIds({ali, veli})); // ticked first
    QVERIFY(page->saveButton()->isEnabled());
}

// Ali is written on 10 December. The page goes there while the gateway refuses the day's load (a
// 503, the push channel up) or holds it: the tabs count nobody, the lists say what they wait for,
// Kaydet says why it is off and nobody can be ticked. Once loads pass, the page tries again by
// itself and shows the day.
void TestWriteTalletNotes::dayNotKnownWaitsAndIsTriedAgain_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("wait");
    QTest::newRow("refused") << true << "Günün talletleri alınamadı, yeniden deneniyor…";
    QTest::newRow("held") << false << "Günün talletleri yükleniyor…";
}

void TestWriteTalletNotes::dayNotKnownWaitsAndIsTriedAgain()
{
    QFETCH(bool, refused);
    QFETCH(QString, wait);
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("ali", "ali", 150);
    const QString veli = fixture.addEmployee("veli", "veli", 100);
    fixture.seedEntry(ali, decemberMs(10, 1), "t1");
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    page->state().toggleSelection(veli);
    QVERIFY(page->saveButton()->isEnabled());

    if (refused)
        fixture.proxy->refuseAction("collection.filter");
    else
        fixture.proxy->holdAction("collection.filter");
    const qsizetype loadsBefore = fixture.sent("collection.filter").size();
    page->panel()->state().setDate(QDate(2025, 12, 10));
    if (refused)
        QTRY_VERIFY(!page->state().isLoading() && !page->state().dayKnown());
    else
        QTRY_COMPARE(fixture.proxy->heldCount(), 1);
    QCOMPARE(page->tabBar()->tabText(0), QStringLiteral("Tallet Yazılmamış"));
    QCOMPARE(page->tabBar()->tabText(1), QStringLiteral("Tallet Yazılmış"));
    for (int tab = 0; tab < 2; ++tab) {
        auto *label = page->findChild<QLabel *>(QStringLiteral("dayWait%1").arg(tab));
        QVERIFY(label);
        // Its tab shows it instead of the list.
        const auto *states = qobject_cast<QStackedWidget *>(label->parentWidget()->parentWidget());
        QCOMPARE(states->currentWidget(), label->parentWidget());
        QCOMPARE(label->text(), wait);
    }
    QVERIFY(!page->saveButton()->isEnabled());
    QVERIFY(page->saveHint()->isVisible());
    QCOMPARE(page->saveHint()->text(), QStringLiteral("Günün talletleri bilinmeden kaydedilemez"));
    page->state().toggleSelection(ali);
    QVERIFY(!page->state().isSelected(ali));
    if (refused) // tried again while refused, without a change of the page
        QTRY_VERIFY_WITH_TIMEOUT(fixture.sent("collection.filter").size() >= loadsBefore + 2, 30000);

    if (refused) {
        fixture.proxy->refuseAction("collection.filter", false);
    } else {
        fixture.proxy->stopHolding("collection.filter");
        fixture.proxy->releaseAll();
    }
    QTRY_VERIFY_WITH_TIMEOUT(page->state().dayKnown() && !page->state().isLoading(), 30000);
    QVERIFY(page->state().isWritten(ali));
    QCOMPARE(page->tabBar()->tabText(0), QStringLiteral("Tallet Yazılmamış (1)"));
    QCOMPARE(page->tabBar()->tabText(1), QStringLiteral("Tallet Yazılmış (1)"));
    QCOMPARE(page->model(1)->ids(), QStringList{ali});
    QVERIFY(page->saveButton()->isEnabled());
    QVERIFY(!page->saveHint()->isVisible());
}

// Switched from dark to light, the page's own controls take the light colours.
void TestWriteTalletNotes::controlsFollowTheTheme()
{
    const QColor seed(0xFF2196F3);
    Theme::instance().apply(seed, true);
    WriteFixture fixture;
    fixture.addEmployee("ali", "ali", 150);
    DesktopWriteTallet *page = fixture.page();
    Theme::instance().apply(seed, false);
    const ColorScheme light = Theme::scheme();
    const QString date = page->panel()->dateButton()->styleSheet();
    Theme::instance().apply(seed, true);
    QVERIFY2(date.contains(light.surfaceContainer.name()), qPrintable(date));
    QVERIFY2(date.contains(light.onSurface.name()), qPrintable(date));
    // A page opened afterwards the same.
    Theme::instance().apply(seed, false);
    DesktopWriteTallet *later = fixture.page();
    const QString laterDate = later->panel()->dateButton()->styleSheet();
    const QString newCard = later->panel()->strip()->newCard()->styleSheet();
    Theme::instance().apply(seed, true);
    QVERIFY2(laterDate.contains(light.onSurface.name()), qPrintable(laterDate));
    QVERIFY2(newCard.contains(light.primary.name()), qPrintable(newCard));
}

CORVANA_QTEST_MAIN(test_write_tallet_notes, TestWriteTalletNotes)
#include "test_write_tallet_notes.moc"

/*
 * Drives the timesheet entry form and its month grid through a fixture that runs a service,
 * records requests, can hold replies in a proxy and owns a push channel. Each test checks both
 * what was sent and what the ledger then holds. Days are ticked by clicking grid cells and saved
 * by clicking the window's save button, so every check passes through the widgets a user would
 * touch. Several tests freeze the clock, or hold push frames or month loads, to fix the order in
 * which a save, the push after it and the month reload take effect. English texts are switched on
 * for the lifetime of a scoped object.
 */
#include "english_tables.h"
#include "sub_user.h"
#include "tallet_fixture.h"
#include "test_tallet_forms.h"

#include "accounts/currency_selector.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/month_grid.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/rate_warning_box.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_day_panel.h"
#include "tallet/tallet_edit.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Clicks the centre of the day's cell, so the tick goes through the grid's own mouse handling and
// whatever the form connects to it, not straight into the state.
void tap(TalletAdd *form, const QDate &day)
{
    MonthGrid *grid = form->dayPanel()->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(day).center());
}

// Takes the save button of the most recently opened window. QVERIFY returns from this helper only,
// so after a failure the caller goes on with the test already marked failed.
void pressSave(TalletFixture &fixture)
{
    auto *button = fixture.lastWindow()->findChild<CustomSaveButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Keeps the given order, because selectedDays() is compared as a list and the form keeps days in
// the order they were ticked.
QList<QDate> daysOf(const QList<int> &numbers, int year, int month)
{
    QList<QDate> days;
    for (int number : numbers)
        days.append(QDate(year, month, number));
    return days;
}

} // namespace

// Two ticked days go out in one request in tick order; the window keeps its ticks until the
// service's push of the employee reloads the month, which then shows both days as taken.
void TestTalletForms::saveWritesTheTickedDays()
{
    // Written before the form opens, so the form preselects this project; it arrives later, hence
    // the QTRY on the project check.
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    QTRY_COMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
    // Employee 7 has a rate in his currency, so the form shows the currency selector and no rate
    // warning; employees/9 in the gate test shows the reverse.
    QVERIFY(form->currencySelector());
    QVERIFY(!form->rateWarning());

    tap(form, QDate(2025, 3, 5));
    tap(form, QDate(2025, 3, 3));
    // Ticked the 5th, then the 3rd: the list keeps that order and is not sorted.
    QCOMPARE(form->addState().selectedDays(), daysOf({5, 3}, 2025, 3));
    QCOMPARE(form->dayPanel()->countLabel()->text(), QStringLiteral("2 gün seçili"));
    // With a project and at least one day there is nothing left to hint at.
    QVERIFY(form->dayPanel()->hintLabel()->isHidden());

    // Holding the push frames keeps the service's push about the employee away from the form, so
    // the checks below see the window between the save's reply and the month's reload.
    socketChannel().holdFrames(true);
    // Cleared so actions() and requests() below hold only what this save sent.
    fixture.recorder().clear();
    pressSave(fixture);
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    QCOMPARE(fixture.notifier().successes.first().message,
             QStringLiteral("Tüm talletlar başarıyla kaydedildi."));
    QCOMPARE(fixture.notifier().successes.first().title, QStringLiteral("Kaydedildi"));
    QCOMPARE(fixture.recorder().actions(), QStringList{"record.new"});
    const QJsonObject data = fixture.requests("record.new").first().data;
    QCOMPARE(data.value("date").toArray(), (QJsonArray{1741122000000.0, 1740949200000.0}));
    // The employee part carries a per-day amount: value 160 at wage 20, and each of the two stored
    // entries below also holds 160, not 320.
    QCOMPARE(data.value("_employees").toArray(),
             (QJsonArray{QJsonObject{{"_from", "employees/7"}, {"hourly_wage", 20}, {"value", 160}}}));
    const QJsonObject record = data.value("record").toObject();
    // Value, wage, date and id travel in the request's top-level arrays, not in the shared record
    // the stored entries are made from.
    for (const char *absent : {"value", "hourly_wage", "date", "_id"})
        QVERIFY2(!record.contains(QLatin1String(absent)), absent);
    QCOMPARE(record.value("tags").toArray(), QJsonArray{"tallet"});
    QCOMPARE(record.value("project_link_id").toString(), QStringLiteral("projects/P1"));

    // Two dates give two stored entries, each booked in USD to accounts/claims with the record's
    // tag and the same description.
    const QJsonArray stored = fixture.ledger();
    QCOMPARE(stored.size(), 2);
    for (const QJsonValue &entry : stored) {
        const QJsonObject object = entry.toObject();
        QCOMPARE(object.value("currency").toString(), QStringLiteral("USD"));
        QCOMPARE(object.value("_to").toString(), QStringLiteral("accounts/claims"));
        QCOMPARE(object.value("tags").toArray(), QJsonArray{"tallet"});
        QCOMPARE(object.value("description").toString(), QStringLiteral("Tallet Girişi"));
        QCOMPARE(object.value("value").toDouble(), 160.0);
    }
    // The success reply has arrived, yet the ticks are still there a moment later: clearing waits
    // for the push, not for the save's reply.
    QTest::qWait(100);
    QCOMPARE(form->addState().selectedDays(), daysOf({5, 3}, 2025, 3));

    // Frames held so far are delivered first, then new ones pass straight through; the push
    // reloads the month, which marks both days taken and drops the ticks.
    socketChannel().releaseHeldFrames();
    socketChannel().holdFrames(false);
    QTRY_VERIFY(form->addState().hasTallet(QDate(2025, 3, 5)) &&
                form->addState().hasTallet(QDate(2025, 3, 3)));
    QVERIFY(form->addState().selectedDays().isEmpty());

    // A second save with another day holds the tag once.
    tap(form, QDate(2025, 3, 12));
    // Cleared again so first() below is the second save's request and not the first's.
    fixture.recorder().clear();
    pressSave(fixture);
    QTRY_COMPARE(fixture.notifier().successes.size(), 2);
    const QJsonObject second = fixture.requests("record.new").first().data;
    QCOMPARE(second.value("record").toObject().value("tags").toArray(), QJsonArray{"tallet"});
    // Only the newly ticked 12th is sent; the 3rd and the 5th were cleared by the reload.
    QCOMPARE(second.value("date").toArray(), QJsonArray{midnightMs(2025, 3, 12)});
}

// The service goes away with the form open: the save says so in the user's language, and the
// ticked days, the typed description and the project survive the reconnection and the reload of the
// month after it; the save then goes through.
void TestTalletForms::formKeepsItsContentThroughAReconnection()
{
    using namespace std::chrono_literals;
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    // The reconnect delays drop to 100 ms and 200 ms so the channel comes back within the QTRY
    // timeouts; the ping interval stays as it is.
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 200ms);
    // The guard restores the default delays whenever the test returns, an early return on a failed
    // check included, so later tests run with normal timings.
    const auto timings = qScopeGuard([] {
        socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                                   PushChannel::kLongestReconnectDelay);
    });
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    QTRY_COMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
    tap(form, QDate(2025, 3, 10));
    tap(form, QDate(2025, 3, 11));
    auto *description = form->findChild<QPlainTextEdit *>(QStringLiteral("description"));
    QVERIFY(description);
    QTest::keyClicks(description, QStringLiteral("kalip sokumu"));

    // With the service down the channel moves to reconnecting, and the save below goes to a
    // service that cannot answer.
    fixture.stopService();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    pressSave(fixture);
    QTRY_COMPARE(fixture.notifier().errors.size(), 1);
    QCOMPARE(fixture.notifier().errors.first().title, QStringLiteral("Çevrimdışı"));
    // The gateway in front answers 502: the write may have reached the service before it went.
    QVERIFY(fixture.notifier().errors.first().message.startsWith(
        QStringLiteral("Bağlantı yanıt gelmeden koptu; kaydın saklanıp saklanmadığı öğrenilemedi.")));
    // The failed save must clear the saving flag, or the save button would stay disabled for the
    // retry below.
    QTRY_VERIFY(!form->state().isSaving().value());

    // Counted before the restart so the later check can tell that a new month load happened after
    // the reconnection.
    const int loadsBefore = int(fixture.requests("collection.filter").size());
    // Spied before the restart so the one list reload it triggers is not missed.
    QSignalSpy reloaded(&socketChannel(), &PushChannel::listsReloaded);
    fixture.restartService();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_COMPARE(reloaded.size(), 1);
    // The month of the open form has been loaded again after the lists.
    QTRY_VERIFY(fixture.requests("collection.filter").size() > loadsBefore);
    QTRY_VERIFY(!form->addState().isLoading());
    // The month reload must not reset the form: days, text and project are as they were before the
    // outage.
    QCOMPARE(form->addState().selectedDays(), daysOf({10, 11}, 2025, 3));
    QCOMPARE(description->toPlainText(), QStringLiteral("kalip sokumu"));
    QCOMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));

    pressSave(fixture);
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    // The retry writes both ticked days, each carrying the text typed before the outage.
    QTRY_COMPARE(fixture.ledger().size(), 2);
    QCOMPARE(fixture.ledger().first().toObject().value("description").toString(),
             QStringLiteral("kalip sokumu"));
}

// Moving to another month still drops the ticks of the month left.
void TestTalletForms::anotherMonthDropsTheTicks()
{
    TalletFixture fixture;
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    tap(form, QDate(2025, 3, 10));
    QCOMPARE(form->addState().selectedDays().size(), 1);
    // Changing the month on the state directly, not through the selector, drops the ticks at once,
    // with no wait for the new month's load.
    form->addState().setMonthDates(QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
    QVERIFY(form->addState().selectedDays().isEmpty());
}

void TestTalletForms::gateKeepsSaveFromSending_data()
{
    // Columns: the employee to open, whether a project is preselected, whether a day is ticked,
    // the hint expected after the refused save (empty means hidden) and whether the rate warning
    // is shown.
    QTest::addColumn<QString>("employeeId");
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<bool>("withDay");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("warning");

    // One row per missing condition: the project, the day, and for employees/9 a rate in his
    // currency.
    QTest::newRow("no project") << "employees/7" << false << true << "Proje seçiniz" << false;
    QTest::newRow("no day") << "employees/7" << true << false << "Gün seçiniz" << false;
    // The warning box tells why; the hint does not send the user after a project he has chosen.
    QTest::newRow("no rate in his currency") << "employees/9" << true << true << QString() << true;
}

void TestTalletForms::gateKeepsSaveFromSending()
{
    QFETCH(QString, employeeId);
    QFETCH(bool, withProject);
    QFETCH(bool, withDay);
    QFETCH(QString, hint);
    QFETCH(bool, warning);

    // Only this setting supplies a project; without it the form opens with none.
    if (withProject)
        settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    TalletAdd *form = fixture.openAdd(employeeId);
    QVERIFY(form);
    // Gives the preselected project time to land before the checks.
    QTest::qWait(20);
    if (withDay)
        tap(form, QDate(2025, 3, 4));
    QCOMPARE(form->addState().selectedDays().size(), withDay ? 1 : 0);
    // The rate warning and the currency selector replace each other: exactly one of the two is
    // present.
    QCOMPARE(bool(form->rateWarning()), warning);
    QCOMPARE(bool(form->currencySelector()), !warning);

    fixture.recorder().clear();
    pressSave(fixture);
    // Long enough for a sent request to reach the recorder, so an empty list below means nothing
    // went out.
    QTest::qWait(300);
    QVERIFY(fixture.requests("record.new").isEmpty());
    QLabel *hintLabel = form->dayPanel()->hintLabel();
    // The refused save shows the row's hint; in the rate row the label stays hidden with empty
    // text.
    QCOMPARE(hintLabel->isVisible(), !hint.isEmpty());
    QCOMPARE(hintLabel->text(), hint);
}

void TestTalletForms::phoneSaveIconFollowsTheGate()
{
    TalletFixture fixture;
    // Set before the form is built, so it lays itself out for a phone and carries its own title
    // bar with the save icon.
    deviceType().set(DeviceType::mobile);
    // Falls back to the first employee in the list if employees/7 is not found.
    std::shared_ptr<const EmployeeModel> employee = employeeList().value().first();
    for (const std::shared_ptr<EmployeeModel> &candidate : employeeList().value())
        if (candidate->id == QStringLiteral("employees/7"))
            employee = candidate;
    // Built and shown directly, outside the fixture's window handling, under a fresh key.
    TalletAdd form(employee, MdiController::newKey());
    form.resize(500, 700);
    form.show();
    QVERIFY(form.property(MdiController::kOwnPhoneTitleBar).toBool());
    QToolButton *save = form.phoneSaveButton();
    QVERIFY(save);
    // Checked only after the month has loaded, so loading is not what keeps the icon disabled.
    QTRY_VERIFY(!form.addState().isLoading());
    QVERIFY(!save->isEnabled());
    // A day alone leaves the icon disabled, day and project enable it, and the saving flag turns
    // it off and on again, so the icon follows all three conditions.
    form.addState().toggleDateSelection(QDate(2025, 3, 4));
    QVERIFY(!save->isEnabled()); // still no project
    form.state().setProject(QStringLiteral("projects/P1"));
    QVERIFY(save->isEnabled());
    form.state().isSaving().set(true);
    QVERIFY(!save->isEnabled());
    form.state().isSaving().set(false);
    QVERIFY(save->isEnabled());
}

// February 2024 (29 days) with his entries on the 1st and the 15th and a payment to him on the 10th.
void TestTalletForms::selectAllTakesTheFreeDays()
{
    // The frozen clock makes the form open on February 2024.
    Clock::setNow(QDateTime(QDate(2024, 2, 20), QTime(9, 0)));
    TalletFixture fixture;
    fixture.storeEntry("employees/7", {{"date", midnightMs(2024, 2, 1)}});
    // Stored an hour after midnight and flagged overtime, yet the 15th still counts as taken: days
    // are matched by calendar day, not by exact time.
    fixture.storeEntry("employees/7", {{"date", midnightMs(2024, 2, 15) + 3600000}, {"is_overtime", true}});
    // A payment to him from an account, with no start time, does not mark the 10th as taken.
    fixture.storeEntry("accounts/main", {{"_to", "employees/7"},
                                         {"date", midnightMs(2024, 2, 10)},
                                         {"tags", QJsonArray{"payment"}},
                                         {"start_time", QJsonValue::Null}});
    // An expense he paid himself takes no day.
    fixture.storeEntry("employees/7", {{"_to", "accounts/other_expenses"},
                                       {"date", midnightMs(2024, 2, 12)},
                                       {"tags", QJsonArray{"expense", "yemek"}}});
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    TalletAddState &state = form->addState();
    QVERIFY(state.hasTallet(QDate(2024, 2, 15)));
    QVERIFY(!state.hasTallet(QDate(2024, 2, 10)));
    QVERIFY(!state.hasTallet(QDate(2024, 2, 12)));

    QToolButton *toggleAll = form->dayPanel()->toggleAllButton();
    QCOMPARE(toggleAll->toolTip(), QStringLiteral("Tüm günleri seç"));
    QTest::mouseClick(toggleAll, Qt::LeftButton);
    QList<QDate> expected;
    // 29 days less the taken 1st and 15th gives 27; the 10th and the 12th are included because
    // neither counts as taken.
    for (int day = 1; day <= 29; ++day)
        if (day != 1 && day != 15)
            expected.append(QDate(2024, 2, day));
    QCOMPARE(state.selectedDays(), expected);
    // The tooltip changes once everything is ticked, and the second click clears every tick.
    QCOMPARE(toggleAll->toolTip(), QStringLiteral("Seçimleri temizle"));
    QTest::mouseClick(toggleAll, Qt::LeftButton);
    QVERIFY(state.selectedDays().isEmpty());

    // A taken day does not tick, and a free day ticked twice is unticked again.
    tap(form, QDate(2024, 2, 15));
    QVERIFY(state.selectedDays().isEmpty());
    tap(form, QDate(2024, 2, 29));
    tap(form, QDate(2024, 2, 29));
    QVERIFY(state.selectedDays().isEmpty());

    // While the month's reply is held, neither select-all nor a tap selects anything.
    fixture.proxy().holdAction("collection.filter");
    // The reload started here stays in the proxy; one held request shows that the load is pending.
    state.getTallet();
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    QVERIFY(state.isLoading());
    // Loading also switches the grid's taps off; they come back once the held reply is released.
    QVERIFY(!form->dayPanel()->grid()->tapsEnabled());
    QTest::mouseClick(toggleAll, Qt::LeftButton);
    tap(form, QDate(2024, 2, 20));
    QVERIFY(state.selectedDays().isEmpty());
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!state.isLoading());
    QVERIFY(form->dayPanel()->grid()->tapsEnabled());
}

// A day that has an entry does not tick, by mouse or keyboard, and the user is told why, in the
// program's language; a free day beside it ticks as before.
void TestTalletForms::takenDaySaysWhyItStaysUnticked()
{
    Clock::setNow(QDateTime(QDate(2024, 2, 20), QTime(9, 0)));
    TalletFixture fixture;
    fixture.storeEntry("employees/7", {{"date", midnightMs(2024, 2, 15)}});
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    TalletAddState &state = form->addState();
    QVERIFY(state.hasTallet(QDate(2024, 2, 15)));
    // Cleared so the counts below come from the refused taps alone.
    fixture.notifier().clear();

    tap(form, QDate(2024, 2, 15));
    QVERIFY(state.selectedDays().isEmpty());
    QCOMPARE(fixture.notifier().errors.size(), 1);
    QCOMPARE(fixture.notifier().errors.first().message,
             QStringLiteral("Bu gün için zaten bir tallet kaydı var: değiştirmek için Hesap Hareketleri'nden "
                            "düzenleyin."));
    QCOMPARE(fixture.notifier().errors.first().title, QStringLiteral("Hata"));

    MonthGrid *grid = form->dayPanel()->grid();
    // The refused click still moves keyboard focus to the 15th, so Space below acts on the same
    // taken day.
    QCOMPARE(grid->focusDay(), QDate(2024, 2, 15)); // where the click was
    {
        // English texts apply only inside this block.
        EnglishTables english;
        // Space on the taken day gives the same refusal as the click, now in English, bringing the
        // error count to two.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(fixture.notifier().errors.size(), 2);
        QCOMPARE(fixture.notifier().errors.last().message,
                 QStringLiteral("This day already has a timesheet entry: to change it, edit it under Account "
                                "Activity."));
        QCOMPARE(fixture.notifier().errors.last().title, QStringLiteral("Error"));
    }
    QVERIFY(state.selectedDays().isEmpty());

    // The free 16th ticks and adds no error.
    tap(form, QDate(2024, 2, 16));
    QCOMPARE(state.selectedDays(), QList<QDate>{QDate(2024, 2, 16)});
    QCOMPARE(fixture.notifier().errors.size(), 2);
}

// A late reply for an earlier month never replaces the shown month's records; a refused load keeps
// them and logs its line.
void TestTalletForms::onlyTheLatestMonthLoadIsTaken()
{
    Clock::setNow(QDateTime(QDate(2024, 2, 20), QTime(9, 0)));
    TalletFixture fixture;
    // One entry in February and one on the 2nd of March, so each month's load yields one record
    // that tells them apart.
    fixture.storeEntry("employees/7", {{"date", midnightMs(2024, 2, 1)}});
    fixture.storeEntry("employees/7", {{"date", midnightMs(2024, 3, 2)}});
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    TalletAddState &state = form->addState();
    QVERIFY(state.hasTallet(QDate(2024, 2, 1)));

    // The February reload and the March load after nextMonth() are both held, two requests in
    // flight.
    fixture.proxy().holdAction("collection.filter");
    state.getTallet();
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    form->dayPanel()->monthSelector()->nextMonth();
    QTRY_COMPARE(fixture.proxy().heldCount(), 2);
    const double march = midnightMs(2024, 3, 1);
    // The held requests are told apart by their start date because their order in the proxy is not
    // assumed; the March one is released first.
    const int marchIndex =
        fixture.proxy().heldRequest(0).data.value("vars").toObject().value("startdate").toDouble() == march
            ? 0
            : 1;
    fixture.proxy().release(marchIndex);
    QTRY_VERIFY(!state.isLoading());
    // The February reply now arrives late, and the state still shows March with its single record
    // afterwards.
    fixture.proxy().releaseAll();
    QTest::qWait(200);
    QCOMPARE(state.loader().monthStart(), QDate(2024, 3, 1).startOfDay());
    QCOMPARE(form->dayPanel()->grid()->month(), QDate(2024, 3, 1));
    QCOMPARE(state.loader().records().size(), 1);
    QVERIFY(state.hasTallet(QDate(2024, 3, 2)));

    CollectionPolicy refusing;
    // From here on every read of the ledger collection throws Forbidden inside the service.
    refusing.readScope = [](RequestContext &) -> std::optional<Condition> {
        throw ServiceError(ErrorCode::Forbidden, QStringLiteral("refused"));
    };
    fixture.service().service().actions().setPolicy(QStringLiteral("ledger"), refusing);
    fixture.notifier().clear();
    // The failed load must log this debug line; ignoreMessage both silences it and fails the test
    // if it never comes.
    QTest::ignoreMessage(QtDebugMsg, "Hata oluştu: ledger koleksiyonu çekilemedi.");
    state.getTallet();
    // The hold on collection.filter is still active, so the new load waits in the proxy until
    // released.
    QTRY_COMPARE(fixture.proxy().heldCount(), 1); // the proxy still holds the month's replies
    fixture.proxy().releaseAll();
    QTRY_COMPARE(fixture.notifier().errors.size(), 1);
    QTRY_VERIFY(!state.isLoading());
    // The refused load leaves the March record that was shown before it.
    QCOMPARE(state.loader().records().size(), 1);
    QVERIFY(state.hasTallet(QDate(2024, 3, 2)));
}

// Windows are told apart by "_id": two employees of one name get two windows, the same employee
// (or the same entry) raises the open one.
void TestTalletForms::windowsAreKeyedByRecord()
{
    TalletFixture fixture;
    TalletAdd *first = fixture.openAdd(QStringLiteral("employees/7"));
    // employees/8 is a second employee with the same name; his different id gives him his own
    // window.
    TalletAdd *namesake = fixture.openAdd(QStringLiteral("employees/8"));
    QVERIFY(first && namesake);
    QCOMPARE(mdiController().windows().size(), 2);
    std::shared_ptr<const EmployeeModel> seven = first->state().employeePtr();
    // Opening employee 7 again raises his window instead of adding one, and that raised window is
    // the first form's.
    TalletAdd::open(seven);
    QCOMPARE(mdiController().windows().size(), 2);
    QCOMPARE(fixture.lastWindow()->page(), first);

    // An entry of employee 8 is opened in the editor and then opened again; the editor's window is
    // keyed by the entry, so there are three windows, not four.
    const LedgerModel entry = fixture.storeEntry("employees/8");
    QVERIFY(fixture.openEdit(entry));
    TalletEdit::open(entry);
    QCOMPARE(mdiController().windows().size(), 3);
}

// A switch of language while the entry form and the editor are open: their fields, their hints and
// their windows' titles.
void TestTalletForms::textsFollowTheLanguage()
{
    TalletFixture fixture;
    // Employee 9 has no rate in his currency, so the form carries the rate warning checked below.
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/9"));
    QVERIFY(form);
    ResizableWindow *addWindow = ResizableWindow::of(form);
    QVERIFY(addWindow);
    QCOMPARE(addWindow->title(), QStringLiteral("Tallet Ekle"));
    TalletEdit *editor = fixture.openEdit(fixture.storeEntry("employees/8"));
    QVERIFY(editor);

    {
        // While this object lives the texts are English; once the block ends the titles return to
        // Turkish, as the checks after it show.
        EnglishTables english;
        QCOMPARE(addWindow->title(), QStringLiteral("Add Timesheet"));
        // With no days ticked the count reads zero and the hint asks for days.
        QCOMPARE(form->dayPanel()->countLabel()->text(), QStringLiteral("0 days selected"));
        QCOMPARE(form->dayPanel()->hintLabel()->text(), QStringLiteral("Select days"));
        QCOMPARE(form->dayPanel()->toggleAllButton()->toolTip(), QStringLiteral("Select all days"));
        QCOMPARE(form->rateWarning()->editButton()->text(), QStringLiteral("Edit Employee Details"));
        QCOMPARE(ResizableWindow::of(editor)->title(), QStringLiteral("Edit Timesheet"));
        QCOMPARE(editor->dateHint()->text(),
                 QStringLiteral("The date of a saved timesheet cannot be changed"));
    }
    QCOMPARE(addWindow->title(), QStringLiteral("Tallet Ekle"));
    QCOMPARE(ResizableWindow::of(editor)->title(), QStringLiteral("Tallet Düzenle"));
}

// Weeks start on Monday; the arrow keys move within the month and Space taps; taps stop while off.
void TestTalletForms::monthGridLayoutAndKeys()
{
    QList<QDate> tapped;
    // The look function makes the 2nd of the month untappable and leaves every other day tappable.
    MonthGrid grid(MonthGrid::Mode::calendar, [](const QDate &day) {
        MonthGridDay look;
        look.tappable = day.day() != 2;
        return look;
    });
    connect(&grid, &MonthGrid::dayTapped, &grid, [&tapped](const QDate &day) { tapped.append(day); });
    // A mid-month date is enough to make the grid show all of February.
    grid.setMonth(QDate(2024, 2, 14));
    grid.resize(600, grid.heightForWidth(600));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.heightForWidth(600), grid.sizeHint().height());
    // February 2024 starts on a Thursday; the 5th, a Monday, sits one row lower and further left,
    // so weeks begin on Monday.
    const QRect first = grid.cellRect(QDate(2024, 2, 1)); // a Thursday
    const QRect monday = grid.cellRect(QDate(2024, 2, 5));
    QCOMPARE(first.size(), QSize(MonthGrid::kCell, MonthGrid::kCell));
    QVERIFY(monday.left() < first.left() && monday.top() > first.top());
    // Days outside the shown month have no cell.
    QVERIFY(grid.cellRect(QDate(2024, 3, 1)).isEmpty());
    const QRect last = grid.cellRect(QDate(2024, 2, 29));
    // The row from that Monday to the last day stays narrower than kMaxWidth even at 600 pixels
    // wide.
    QVERIFY(last.right() - monday.left() < MonthGrid::kMaxWidth);
    QVERIFY(last.bottom() < grid.height());
    // At its least width (a phone) the squares shrink and stay apart, inside the grid.
    grid.resize(grid.minimumSizeHint().width(), grid.height());
    // The minimum width is less than seven full cells, so at that width the cells shrink to
    // kMinCell and still keep a gap.
    QVERIFY(grid.minimumSizeHint().width() < 7 * MonthGrid::kCell);
    const QRect narrowFirst = grid.cellRect(QDate(2024, 2, 1));
    const QRect narrowNext = grid.cellRect(QDate(2024, 2, 2));
    QCOMPARE(narrowFirst.width(), MonthGrid::kMinCell);
    QVERIFY(narrowFirst.right() < narrowNext.left());
    QVERIFY(grid.cellRect(QDate(2024, 2, 25)).right() < grid.width());
    grid.resize(600, grid.heightForWidth(600));

    // Starting from the 1st: Right moves to the 2nd, Space there is ignored, Down moves to the
    // 9th, Return taps it, Up returns to the 2nd, and a second Up would leave February, so focus
    // stays.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Space); // the 2nd takes no taps
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up); // would leave the month: stays
    QCOMPARE(grid.focusDay(), QDate(2024, 2, 2));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(QDate(2024, 2, 29)).center());
    // With taps off the click on the 28th is dropped, which leaves only the 9th and the 29th as
    // tapped.
    grid.setTapsEnabled(false);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(QDate(2024, 2, 28)).center());
    QCOMPARE(tapped, (QList<QDate>{QDate(2024, 2, 9), QDate(2024, 2, 29)}));
}

// A sub-user who may write timesheet entries for employees saves through the form under his own
// token, as the employees page's row offers it.
void TestTalletForms::subUserWithTimesheetKeySaves()
{
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    // The sub-user holds the personnel menu key and the key for writing timesheet entries for
    // employees, on the fixture's company domain.
    actAsSubUser(fixture.service(), fixture.service().company().domain,
                 {"menu_access_personnel", "employee_access_write_tallet"});
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    QTRY_COMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
    // Counted first so the final check proves that the single ticked day added exactly one entry.
    const qsizetype before = fixture.ledger().size();
    tap(form, QDate(2025, 3, 4));
    pressSave(fixture);
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    QVERIFY(fixture.notifier().errors.isEmpty());
    QCOMPARE(fixture.ledger().size(), before + 1);
}

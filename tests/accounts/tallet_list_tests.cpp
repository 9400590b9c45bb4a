/*
 * Tests the employee's movement list (TalletList) and its state over E1's December. First the row
 * summaries and shown balances are checked as plain functions; then the list runs on screen with
 * its menus, currency filter, month change, selection, archive and the pushes it takes. Movements
 * books three more records of E1, on the 10th to the 12th, on top of the scenario, waits for the
 * employee push that follows, and clears the recorder, so filterCount counts only the month loads
 * the list sends after that. ShownMovements builds the clock, fixture, scenario, movements and
 * list in that order, and opened and loaded wait for one load and for the expected row count.
 */
#include "test_account_ledger.h"

#include "heard_changes.h"

#include "accounts_fixture.h"
#include "ledger_scenario.h"
#include "top_level_widgets.h"

#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "shell/controls/custom_date_time_line.h"
#include "tallet/employee_month_loader.h"
#include "tallet/tallet_list.h"
#include "tallet/tallet_list_row.h"
#include "tallet/tallet_list_state.h"
#include "tallet/timesheets_delete_dialog.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The variables of the employee month loads sent.
QList<QJsonObject> employeeLoads(AccountsFixture &fixture)
{
    // Only requests recorded since the recorder's last clear are counted, which is why tests clear
    // it before counting loads.
    return fixture.loadVars(QStringLiteral("employeid"));
}

int filterCount(AccountsFixture &fixture)
{
    return int(employeeLoads(fixture).size());
}

// E1's December: a timesheet entry, a payment from A1, an untagged record and one in USD.
struct Movements
{
    explicit Movements(LedgerScenario &scenario) : s(scenario)
    {
        const auto id = [](const QJsonObject &stored) { return stored.value("_id").toString(); };
        // The timesheet entry carries the project as its link and has full-day times;
        // movementRowsAndFilter expects its title to come from that project's name.
        tallet = id(s.book({{"_from", s.e1},
                            {"_to", "accounts/claims"},
                            {"value", 800},
                            {"project_link_id", s.p1},
                            {"start_time", "08:00"},
                            {"end_time", "17:00"},
                            {"break_time", "01:00"},
                            {"tags", QJsonArray{"tallet"}}},
                           LedgerScenario::december(10)));
        // This payment from A1 on the 11th gives the paymentSource check its account name.
        payment = id(s.book({{"_from", s.a1}, {"_to", s.e1}, {"value", 300}, {"tags", QJsonArray{"payment"}}},
                            LedgerScenario::december(11)));
        // Listening starts before the untagged write, so the employee push is caught even if it
        // arrives while book is still waiting.
        HeardChanges<EmployeeModel> employees(employeeChanges());
        untagged = id(s.book({{"_from", s.e1}, {"_to", "accounts/claims"}, {"value", 50}},
                             LedgerScenario::december(12)));
        // The service pushes E1 with its new balances after the ledger records; the list reloads on
        // that push, so let it arrive before anything is counted.
        if (!waitUntil([&] { return employees.has(s.e1); }))
            qWarning("the employee's new balances were not pushed");
        // The extra 200 ms lets any reload set off by the employee push finish before the recorder
        // is cleared.
        QTest::qWait(200);
        s.fixture.recorder().clear();
    }
    // Built locally with only an id and a name, not taken from the program's employee list.
    EmployeeModel employee() const
    {
        EmployeeModel e;
        e.id = s.e1;
        e.name = QStringLiteral("ayşe yılmaz");
        return e;
    }
    LedgerScenario &s;
    QString tallet, payment, untagged;
};

// The list shows and loads the month at opening, once: the month selector's first report chooses it
// again while or after it loads.
bool opened(TalletList &list, AccountsFixture &fixture)
{
    list.show();
    // The negated second wait, with its 200 ms limit, is true only if no second load appears in
    // that time.
    return waitUntil([&] { return filterCount(fixture) == 1 && !list.state().loading().value(); }) &&
           !waitUntil([&] { return filterCount(fixture) > 1; }, 200);
}

// The list loaded with this many rows shown.
bool loaded(TalletList &list, int rows)
{
    // Both conditions must hold together, because the row count can already match while a load is
    // still running.
    return waitUntil([&] { return !list.state().loading().value() && list.model()->rowCount() == rows; });
}

// E1's December movements written at a clock of 15 December 2024, and his list of them.
struct ShownMovements
{
    static bool setClock()
    {
        Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
        return true;
    }

    // Members are initialised in declaration order, so this runs before the fixture, and the
    // sign-in and scenario dates see 15 December 2024 10:00.
    bool clockSet = setClock(); // before the fixture signs in
    AccountsFixture fixture;
    LedgerScenario scenario{fixture};
    Movements movements{scenario};
    TalletList list{movements.employee()};

    // Shows the list and waits for its four rows.
    bool open() { return opened(list, fixture) && loaded(list, 4); }
};

} // namespace

void TestAccountLedger::workSummaryChips_data()
{
    // An empty expected text means that chip is absent; each tag column is the multiplier text
    // shown beside its chip.
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("normalTag");
    QTest::addColumn<QString>("overtime");
    QTest::addColumn<QString>("overtimeTag");

    // 08:00 to 17:00 less a one-hour break is eight hours, which the test expects to show as a
    // full day with no tag.
    QTest::newRow("full day") << QJsonObject{{"start_time", "08:00"},
                                             {"end_time", "17:00"},
                                             {"break_time", "01:00"}}
                              << "Tam Gün"
                              << ""
                              << ""
                              << "";
    // Four hours, from 08:00 to 12:00, is expected to show as a half day.
    QTest::newRow("half day") << QJsonObject{{"start_time", "08:00"}, {"end_time", "12:00"}} << "Yarım Gün"
                              << ""
                              << ""
                              << "";
    // Five hours show as a half day plus 1.0 hour, and wage_multiplier 2 becomes the normal chip's
    // "x2" tag.
    QTest::newRow("half day and an hour")
        << QJsonObject{{"start_time", "08:00"}, {"end_time", "13:00"}, {"wage_multiplier", 2}}
        << "Yarım Gün + 1.0 saat"
        << "x2"
        << ""
        << "";
    // Overtime from 18:00 to 21:30 is three and a half hours, shown in hours and minutes with the
    // 1.5 multiplier as "x1.5"; the normal chip is the same as in the full-day row.
    QTest::newRow("overtime") << QJsonObject{{"start_time", "08:00"},          {"end_time", "17:00"},
                                             {"break_time", "01:00"},          {"is_overtime", true},
                                             {"overtime_start_time", "18:00"}, {"overtime_end_time", "21:30"},
                                             {"overtime_multiplier", 1.5}}
                              << "Tam Gün"
                              << ""
                              << "3 saat 30 dakika"
                              << "x1.5";
    // With is_overtime false the overtime times are ignored, and without start and end times there
    // is no normal chip either.
    QTest::newRow("overtime flag off") << QJsonObject{{"is_overtime", false},
                                                      {"overtime_start_time", "18:00"},
                                                      {"overtime_end_time", "21:30"}}
                                       << ""
                                       << ""
                                       << ""
                                       << "";
}

void TestAccountLedger::workSummaryChips()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, normal);
    QFETCH(QString, normalTag);
    QFETCH(QString, overtime);
    QFETCH(QString, overtimeTag);

    const TalletListRow::WorkSummary summary = TalletListRow::workSummary(LedgerModel::fromJson(json));
    QCOMPARE(summary.hasNormal, !normal.isEmpty());
    QCOMPARE(summary.normal, normal);
    QCOMPARE(summary.normalMultiplier, normalTag);
    QCOMPARE(summary.hasOvertime, !overtime.isEmpty());
    QCOMPARE(summary.overtime, overtime);
    QCOMPARE(summary.overtimeMultiplier, overtimeTag);
}

void TestAccountLedger::shownBalances()
{
    const LedgerModel timesheet = LedgerModel::fromJson({{"_from", "employees/E1"},
                                                         {"_to", "accounts/claims"},
                                                         {"from_balance", -1200},
                                                         {"to_balance", 99},
                                                         {"tags", QJsonArray{"tallet"}}});
    const LedgerModel payment = LedgerModel::fromJson({{"_from", "accounts/A1"},
                                                       {"_to", "employees/E1"},
                                                       {"from_balance", 77},
                                                       {"to_balance", 300},
                                                       {"tags", QJsonArray{"payment"}}});
    const LedgerModel untagged =
        LedgerModel::fromJson({{"_from", "employees/E1"}, {"_to", "accounts/claims"}});
    // The shown value is the balance on E1's side with its sign flipped: from_balance -1200 shows
    // as 1200, and to_balance 300 shows as -300.
    QCOMPARE(TalletListRow::shownBalance(timesheet, "employees/E1"), 1200.0);
    QCOMPARE(TalletListRow::shownBalance(payment, "employees/E1"), -300.0);
    QVERIFY(TalletListRow::isTimesheetRow(timesheet));
    QVERIFY(!TalletListRow::isTimesheetRow(payment));
    // A record with no tags still counts as a timesheet row, though it is neither a tallet item
    // nor a ledger item.
    QVERIFY(TalletListRow::isTimesheetRow(untagged));
    QVERIFY(!TalletListRow::isTalletItem(untagged) && !TalletListRow::isLedgerItem(untagged));
}

void TestAccountLedger::movementRowsAndFilter()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    Movements movements(scenario);
    TalletList list(movements.employee());
    // The tester checks the model's signals and indexes for consistency for as long as the test
    // runs.
    QAbstractItemModelTester tester(list.model());
    list.resize(600, 700);
    QVERIFY(opened(list, fixture));
    // E1's December in TRY: the untagged record, the payment, the timesheet entry and the payment of
    // 300 from the scenario, newest first.
    QVERIFY(loaded(list, 4));
    // Newest first: the 12th, 11th and 10th, then the scenario's TRY payment on the 4th in row 3;
    // the USD entry on the 9th is left out while TRY is the chosen currency.
    QCOMPARE(list.model()->record(0)->id.toString(), movements.untagged);
    QCOMPARE(list.model()->record(1)->id.toString(), movements.payment);
    QCOMPARE(list.model()->record(2)->id.toString(), movements.tallet);
    QCOMPARE(TalletListRow::title(*list.model()->record(2)), QStringLiteral("Kule Yapısı"));
    QCOMPARE(TalletListRow::title(*list.model()->record(1)), QStringLiteral("Ödeme"));
    // Neither timesheet nor payment, and no project: the row still has a title.
    QCOMPARE(TalletListRow::title(*list.model()->record(0)), QStringLiteral("-"));
    QCOMPARE(TalletListRow::paymentSource(*list.model()->record(1)), QStringLiteral("A1 Kasası"));
    QCOMPARE(employeeLoads(fixture).constLast().value("employeid").toString(), scenario.e1);

    // The menus: a timesheet entry and a payment can be edited; the untagged record only deleted.
    QMenu *menu = list.showContextMenu(0, QPoint(5, 5));
    QCOMPARE(visibleEntries(menu), QStringList{"Sil"});
    // menuRecordId holds the row's id while its menu is open and is cleared when the menu closes.
    QCOMPARE(list.menuRecordId(), movements.untagged);
    menu->close();
    QVERIFY(list.menuRecordId().isEmpty());
    for (int row : {1, 2}) {
        menu = list.showContextMenu(row, QPoint(5, 5));
        QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Sil"}));
        menu->close();
    }

    // The currency filters without a request; a month change loads once.
    fixture.recorder().clear();
    // The signal is emitted by hand, as the box would emit it on a user's choice; filtering runs
    // over the rows already held, so only the USD entry on the 9th stays and no request goes out.
    list.currencyBox()->setCode("USD");
    Q_EMIT list.currencyBox()->codeChosen("USD");
    QCOMPARE(list.model()->rowCount(), 1);
    QTest::qWait(100);
    QCOMPARE(filterCount(fixture), 0);
    // November has none of E1's records in this data, so one load returns no rows and the empty
    // state shows.
    list.monthSelector()->previousMonth();
    QVERIFY(loaded(list, 0));
    QTest::qWait(100);
    QCOMPARE(filterCount(fixture), 1);
    QVERIFY(list.emptyState()->isVisible());
    QCOMPARE(list.emptyText()->text(), QStringLiteral("Gösterilecek kayıt bulunamadı"));
}

void TestAccountLedger::selectionAndArchive()
{
    ShownMovements shown;
    QVERIFY(shown.open());
    AccountsFixture &fixture = shown.fixture;
    Movements &movements = shown.movements;
    TalletList &list = shown.list;

    TalletListState &state = list.state();
    // Starting the mode with an id selects it first; taps then add ids in tap order, which
    // selectedIds keeps.
    state.startSelectionMode(movements.tallet);
    QVERIFY(list.monthRow()->isHidden());
    QVERIFY(list.selectionRow()->isVisible());
    list.tap(0); // the untagged record
    list.tap(1); // the payment
    QCOMPARE(state.selectedIds().value(),
             (QStringList{movements.tallet, movements.untagged, movements.payment}));
    QCOMPARE(list.selectionText()->text(), QStringLiteral("3 kayıt seçildi"));
    QVERIFY(!list.selectAllBox()->isChecked());
    // Select all, then again: nothing selected, the mode stays; unticking the last ends it.
    state.selectAll();
    QVERIFY(list.selectAllBox()->isChecked());
    state.selectAll();
    QVERIFY(state.selectedIds().value().isEmpty());
    QVERIFY(state.selectionMode().value());
    // The first toggle adds the payment and the second removes it; removing the last selected id
    // ends the mode.
    state.toggleSelection(movements.payment);
    state.toggleSelection(movements.payment);
    QVERIFY(!state.selectionMode().value());

    // A reload (after a reconnection of the push channel) keeps the selection.
    state.startSelectionMode(movements.tallet);
    state.toggleSelection(movements.untagged);
    state.toggleSelection(movements.payment);
    fixture.recorder().clear();
    // Emitting listsReloaded by hand stands for a reconnection; the month loads exactly once and
    // the three selected ids survive the reload.
    Q_EMIT socketChannel().listsReloaded();
    QVERIFY(waitUntil([&] { return filterCount(fixture) == 1 && !state.loading().value(); }));
    QCOMPARE(state.selectedIds().value().size(), 3);

    fixture.recorder().clear();
    QPointer<TimesheetsDeleteDialog> dialog = list.deleteSelectedItems();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Seçili Kayıtları Sil"));
    QVERIFY(dialog->findChild<QLabel *>() != nullptr);
    // One ledger.archive request carries the ids in selection order; afterwards only the
    // scenario's payment on the 4th is left.
    dialog->deleteButton()->click();
    QVERIFY(waitUntil([&] { return !dialog; }));
    QVERIFY(!state.selectionMode().value());
    const QList<RecordedRequest> archives = fixture.requests("ledger.archive");
    QCOMPARE(archives.size(), 1);
    QCOMPARE(archives.at(0).data.value("ids").toArray(),
             (QJsonArray{movements.tallet, movements.untagged, movements.payment}));
    QVERIFY(loaded(list, 1));
}

// A pushed entry that moves none of the shown rows leaves the employee's list alone (no reset: the
// rows in sight and the selection stay); one that moves their balances changes it once.
void TestAccountLedger::pushesChangeListOnlyWhenRowsMove_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("changes");

    // A1 to B: no shown row comes after it, or the payment from A1 on the 11th does.
    QTest::newRow("after every row") << 14 << 0;
    QTest::newRow("before the payment from the same account") << 10 << 1;
}

void TestAccountLedger::pushesChangeListOnlyWhenRowsMove()
{
    QFETCH(int, day);
    QFETCH(int, changes);

    ShownMovements shown;
    QVERIFY(shown.open());
    LedgerScenario &scenario = shown.scenario;
    TalletList &list = shown.list;
    QObject context;
    int heard = 0;
    // Counts each change of the state's records; the row count stays at 4 in both cases.
    list.state().records().listen(&context, [&heard] { ++heard; });
    // Heard after the list's own listener.
    HeardChanges<LedgerModel> pushed(ledgerChanges());

    const QString id =
        scenario
            .book({{"_from", scenario.a1}, {"_to", scenario.b}, {"value", 40}}, LedgerScenario::december(day))
            .value("_id")
            .toString();
    QVERIFY(waitUntil([&] { return pushed.has(id); }));
    QCOMPARE(heard, changes);
    QCOMPARE(list.model()->rowCount(), 4);
}

void TestAccountLedger::archiveWithoutServiceEndsSelection()
{
    ShownMovements shown;
    QVERIFY(shown.open());
    AccountsFixture &fixture = shown.fixture;
    Movements &movements = shown.movements;
    TalletList &list = shown.list;
    list.state().startSelectionMode(movements.payment);
    // With the service cut off, the dialog still closes within 15 s and selection ends, but no row
    // is removed.
    fixture.cutOffService();
    QPointer<TimesheetsDeleteDialog> dialog = list.deleteSelectedItems();
    dialog->deleteButton()->click();
    QVERIFY(waitUntil([&] { return !dialog; }, 15000));
    QVERIFY(!list.state().selectionMode().value());
    QCOMPARE(list.model()->rowCount(), 4);
}

void TestAccountLedger::deleteNeedsRight()
{
    // With only the edit role, the menu offers just the edit entry and the dialog's delete button
    // stays disabled.
    setUserRoles({"accounting_edit_records"});
    EmployeeModel employee;
    employee.id = QStringLiteral("employees/E1");
    TalletList list(employee);
    // Rows are put straight into the state, so this test needs no fixture or service.
    list.state().records().replaceAll(
        {std::make_shared<LedgerModel>(LedgerModel::fromJson({{"_id", "ledger/1"},
                                                              {"_from", "employees/E1"},
                                                              {"_to", "accounts/claims"},
                                                              {"tags", QJsonArray{"tallet"}}}))});
    QCOMPARE(list.model()->rowCount(), 1);
    QMenu *menu = list.showContextMenu(0, QPoint(5, 5));
    QCOMPARE(visibleEntries(menu), QStringList{"Düzenle"});
    menu->close();
    list.state().startSelectionMode("ledger/1");
    QPointer<TimesheetsDeleteDialog> dialog = list.deleteSelectedItems();
    QVERIFY(!dialog->deleteButton()->isEnabled());
    dialog->reject();
}

void TestAccountLedger::pushedEntriesMoveLaterRows()
{
    ShownMovements shown;
    QVERIFY(shown.open());
    AccountsFixture &fixture = shown.fixture;
    LedgerScenario &scenario = shown.scenario;
    Movements &movements = shown.movements;
    TalletList &list = shown.list;
    const qsizetype before = list.state().records().size();
    fixture.recorder().clear();

    // Back-dated before all of them, one of another employee into the same claims account, and
    // the payment archived: each push is taken as it comes, with no load of the month.
    const QString earlier = scenario
                                .book({{"_from", scenario.a1},
                                       {"_to", scenario.e1},
                                       {"value", 100.25},
                                       {"tags", QJsonArray{"payment"}}},
                                      LedgerScenario::december(9))
                                .value("_id")
                                .toString();
    // The back-dated payment on the 9th shows up as a fifth row without a load.
    QVERIFY(waitUntil([&] { return list.state().records().size() == before + 1; }));
    // This lands one millisecond before the timesheet entry's noon on the 10th; that entry also
    // goes to accounts/claims, so its to_balance moves even though E1 takes no part in this
    // record.
    scenario.book({{"_from", scenario.a1}, {"_to", "accounts/claims"}, {"value", 7}},
                  LedgerScenario::december(10) - 1);
    // Archiving the 11th's payment brings the row count back to where it started.
    QVERIFY(fixture.archiveLedger({movements.payment}));
    QVERIFY(waitUntil([&] { return list.state().records().size() == before; }));
    QTest::qWait(300); // the pushes of kept balances that follow
    QCOMPARE(filterCount(fixture), 0);

    // Every shown entry, as the service answers the month now.
    const QJsonObject vars{{"startdate", double(MonthLoader::monthStartOf(Clock::now()).toMSecsSinceEpoch())},
                           {"enddate", double(MonthLoader::monthEndOf(Clock::now()).toMSecsSinceEpoch())},
                           {"employeid", scenario.e1}};
    QHash<QString, QJsonObject> answered;
    for (const QJsonValue &entry : fixture.filtered("ledger", EmployeeMonth::query(), vars))
        answered.insert(entry["_id"].toString(), entry.toObject());
    // The service has the same number of entries as the list, with the back-dated payment in and
    // the archived one out.
    QCOMPARE(answered.size(), before);
    QVERIFY(answered.contains(earlier));
    for (const std::shared_ptr<LedgerModel> &shown : list.state().records().value()) {
        const QJsonObject expected = answered.value(shown->id.toString());
        QVERIFY2(!expected.isEmpty(), qPrintable(shown->id.toString()));
        // Each shown row's two balances must equal what the service gives now, so the pushes alone
        // brought the list up to date.
        QCOMPARE(shown->fromBalance.toDouble(), expected["from_balance"].toDouble());
        QCOMPARE(shown->toBalance.toDouble(), expected["to_balance"].toDouble());
    }
}

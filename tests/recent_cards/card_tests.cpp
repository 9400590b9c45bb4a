/*
 * Tests the dashboard's two recent cards, the timesheet card and the transactions card, each
 * listing one day's ledger records. Records are written through the fixture and reach the cards by
 * push, and showDay picks the day. The recorder captures the list queries the cards send. The
 * tests cover the day's query bounds and the hour chips and totals of timesheet entries. They also
 * cover transaction rows with their currency, amount and date texts, how each side of a
 * transaction is named and coloured, and texts that follow the language.
 */
#include "test_recent_cards.h"

#include "dashboard/card_title.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/recent_tallet_row.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_transaction_delegate.h"
#include "dashboard/recent_transactions_widget.h"
#include "dashboard/transaction_sides.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "request_recorder.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a record of any model that has an id and a name member, for filling the global lists in
// the sides test.
template<typename Record> std::shared_ptr<Record> named(const QString &id, const QString &name)
{
    auto record = std::make_shared<Record>();
    record->id = id;
    record->name = name;
    return record;
}

} // namespace

void TestRecentCards::dayWindowQueries()
{
    // The cards' first loads, at sign-in, on 15 March 2024 in Istanbul (UTC+3 all year).
    const QDate day(2024, 3, 15);
    // One timesheet entry and one payment at the day's first millisecond, and one of each a day
    // later; only the first of each must show.
    const QString employee = addEmployee("ayşe kaya");
    const QString atStart = addTallet(employee, 1710450000000, {{"value", 10}});
    addTallet(employee, 1710536400000, {{"value", 20}});
    const QString paymentAtStart = m_fixture->writeId(
        "ledger", {{"_from", "accounts/main"}, {"_to", employee}, {"value", 5}, {"currency", "TRY"}},
        {{"date", QJsonArray{1710450000000.0}}});
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"}, {"_to", employee}, {"value", 6}, {"currency", "TRY"}},
                     {{"date", QJsonArray{1710536400000.0}}});
    // The recorder is cleared, and the next day is shown before the day itself, so the last
    // recorded filter of each kind is the one for the day.
    m_fixture->recorder().clear();
    showDay(day.addDays(1));
    showDay(day);

    // The timesheet card binds its account under the name acoount; the last such filter sent is
    // the day's.
    const QList<QJsonObject> tallet = filters("acoount");
    QVERIFY(!tallet.isEmpty());
    const QJsonObject sent = tallet.constLast();
    QCOMPARE(sent.value("collection").toString(), QStringLiteral("ledger"));
    // With >= at the start and < at the end the window is half open, so a record at the next
    // midnight belongs to the next day. The timesheet card asks for records going into the claims
    // account.
    QCOMPARE(sent.value("query").toString(),
             QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND "
                            "(r._to == @acoount) AND (r.archived != true)"));
    QJsonObject vars = sent.value("vars").toObject();
    QCOMPARE(vars.value("acoount").toString(), QStringLiteral("accounts/claims"));
    // The window is one day long: the end is 86,400,000 ms after the start.
    QCOMPARE(vars.value("startdate").toInteger(), qint64(1710450000000));
    QCOMPARE(vars.value("enddate").toInteger(), qint64(1710536400000));

    const QList<QJsonObject> transactions = filters("account");
    QVERIFY(!transactions.isEmpty());
    // The transactions card asks for the same window but for records not going into that account,
    // so timesheet entries stay out of it.
    QCOMPARE(transactions.constLast().value("query").toString(),
             QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r._to != @account) AND "
                            "(r.archived != true)"));
    vars = transactions.constLast().value("vars").toObject();
    QCOMPARE(vars.value("account").toString(), QStringLiteral("accounts/claims"));
    QCOMPARE(vars.value("startdate").toInteger(), qint64(1710450000000));
    QCOMPARE(vars.value("enddate").toInteger(), qint64(1710536400000));

    // A record dated at the day's first millisecond is the day's; one at the next midnight is not.
    QCOMPARE(entryIds(talletCard()->state()), QStringList{atStart});
    QCOMPARE(entryIds(transactionsCard()->state()), QStringList{paymentAtStart});
}

void TestRecentCards::hoursChipsAndTotals()
{
    const QDate day(2024, 4, 2);
    const QString ali = addEmployee("ali veli");
    const QString zeynep = addEmployee("zeynep demir", "female");
    // Waits until the second employee is known to the program, since entries of unknown employees
    // get no row.
    QVERIFY(waitForEmployee(zeynep));
    showDay(day);
    RecentTalletWidget *card = talletCard();
    QAbstractItemModelTester tester(card->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // 08:00 to 17:00 less the break is 8 hours, a full day, shown with its 1.5 multiplier.
    const QString day1 = addTallet(ali, at(day, 8),
                                   {{"start_time", "08:00"},
                                    {"end_time", "17:00"},
                                    {"break_time", "01:00"},
                                    {"wage_multiplier", 1.5},
                                    {"value", 1200},
                                    {"description", "kalıp işleri"}});
    // 22:00 to 06:00 less the break is 7 hours, shown as a half day plus 3.0 hours, so a half day
    // counts as 4 hours. The flagged overtime from 06:00 to 08:00 adds a second chip of 2 hours
    // with x2.
    const QString night = addTallet(zeynep, at(day, 22),
                                    {{"start_time", "22:00"},
                                     {"end_time", "06:00"},
                                     {"break_time", "01:00"},
                                     {"is_overtime", true},
                                     {"overtime_start_time", "06:00"},
                                     {"overtime_end_time", "08:00"},
                                     {"overtime_multiplier", 2},
                                     {"value", 100},
                                     {"currency", "USD"},
                                     {"description", "gece vardiyası"}});
    // A three hour break over two hours worked shows 0 hours, and the overtime times add no chip
    // while the flag is false.
    const QString shortDay = addTallet(ali, at(day, 9),
                                       {{"start_time", "09:00"},
                                        {"end_time", "11:00"},
                                        {"break_time", "03:00"},
                                        {"is_overtime", false},
                                        {"overtime_start_time", "11:00"},
                                        {"overtime_end_time", "15:00"},
                                        {"value", 0},
                                        {"description", "Teslim"}});
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 3; }));

    QHash<QString, QList<RecentTalletRow::Chip>> chips;
    for (int row = 0; row < card->model()->rowCount(); ++row)
        chips.insert(card->model()->entry(row)->id.toString(),
                     RecentTalletRow::chipsOf(*card->model()->entry(row)));
    const QColor blue(0x21, 0x96, 0xF3);
    const QColor orange(0xFF, 0x98, 0x00);
    QCOMPARE(chips.value(day1), (QList<RecentTalletRow::Chip>{{blue, "Tam Gün", "x1.5"}}));
    QCOMPARE(chips.value(night),
             (QList<RecentTalletRow::Chip>{{blue, "Yarım Gün + 3.0 saat", ""}, {orange, "2 Saat", "x2"}}));
    QCOMPARE(chips.value(shortDay), (QList<RecentTalletRow::Chip>{{blue, "0 saat", ""}}));

    // 8 × 1.5 + 7 + 2 × 2 = 23 hours; the amounts per currency, the first entry's currency on top.
    QCOMPARE(card->totalHours()->text(), QStringLiteral("2 Gün 7 Saat"));
    // Amounts are kept per currency, one line each. Which line is on top follows the card's first
    // entry, so both orders are accepted.
    const QString firstCurrency = card->state().totalCurrency();
    QCOMPARE(firstCurrency, card->state().entries.value().constFirst()->currency.value());
    QCOMPARE(card->totalAmount()->text(), firstCurrency == "USD" ? QStringLiteral("$100.00\n₺1,200.00")
                                                                 : QStringLiteral("₺1,200.00\n$100.00"));
    QVERIFY(card->totalsRow()->isVisibleTo(card));

    // A search hides rows, never totals; collapsing the bar keeps the search.
    card->searchBar()->toggle();
    // Upper case finds the lower case description of the night entry.
    card->searchBar()->field()->insert(QStringLiteral("GECE"));
    QCOMPARE(card->model()->rowCount(), 1);
    QCOMPARE(card->model()->entry(0)->id.toString(), night);
    QCOMPARE(card->totalHours()->text(), QStringLiteral("2 Gün 7 Saat"));
    card->searchBar()->field()->clear();
    card->searchBar()->field()->insert(QStringLiteral("yok böyle"));
    // With no match the list area shows its no-data page.
    QCOMPARE(card->listArea()->currentWidget(), card->listArea()->noData());
    card->searchBar()->field()->clear();
    card->searchBar()->field()->insert(QStringLiteral("gece"));
    // After collapsing, the search text held in the state and the filtered rows both remain.
    card->searchBar()->toggle();
    QTRY_VERIFY(!card->searchBar()->isExpanded());
    QCOMPARE(card->state().searchText.value(), QStringLiteral("gece"));
    QCOMPARE(card->model()->rowCount(), 1);
    // The search is emptied through the state so the later steps see every row.
    card->state().setSearch(QString());

    // An unreadable time adds 0 hours and the card goes on.
    const QString broken =
        addTallet(ali, at(day, 18), {{"start_time", "17:00"}, {"end_time", "8:xx"}, {"value", 50}});
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 4; }));
    // The hours total stays at 23 while this entry's 50 is added to the lira amount, as checked
    // further down.
    QCOMPARE(card->totalHours()->text(), QStringLiteral("2 Gün 7 Saat"));
    for (int row = 0; row < card->model()->rowCount(); ++row) {
        if (card->model()->entry(row)->id.toString() == broken)
            QCOMPARE(RecentTalletRow::chipsOf(*card->model()->entry(row)),
                     (QList<RecentTalletRow::Chip>{{blue, "0 saat", ""}}));
    }
    QCOMPARE(card->listArea()->currentWidget(), card->listArea()->listPage());

    // An entry of an employee the program does not know has no row but counts in the totals.
    const auto employees = employeeList().value();
    employeeList().replaceAll({});
    QCOMPARE(card->model()->rowCount(), 0);
    QVERIFY(card->totalAmount()->text().contains(QStringLiteral("₺1,250.00")));
    QVERIFY(card->totalAmount()->text().contains(QStringLiteral("$100.00")));
    QCOMPARE(card->totalHours()->text(), QStringLiteral("2 Gün 7 Saat"));
    // The saved list is put back so later tests find the employees.
    employeeList().replaceAll(employees);
}

// The day is shown before the records are written, so the rows arrive by push rather than by a
// load.
void TestRecentCards::transactionRows()
{
    const QDate day(2024, 4, 5);
    showDay(day);
    const QString employee = addEmployee("hasan usta");
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"},
                      {"_to", employee},
                      {"value", 250.5},
                      {"currency", "EUR"},
                      {"description", "avans ödemesi"}},
                     {{"date", QJsonArray{double(at(day, 10))}}});
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"},
                      {"_to", "accounts/other_expenses"},
                      {"value", 40},
                      {"currency", "PLN"},
                      {"description", "Boya malzemesi"}},
                     {{"date", QJsonArray{double(at(day, 11))}}});
    // A timesheet entry on the same day, which this card must leave out.
    addTallet(employee, at(day, 9), {{"value", 900}});
    RecentTransactionsWidget *card = transactionsCard();
    // The pushed records of the day show by themselves, the timesheet entry not; a load of the day
    // shows the same.
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 2; }));
    QCOMPARE(card->listArea()->currentWidget(), card->listArea()->listPage());
    // Moving away and back loads the day again, and it must give the same two rows.
    showDay(day.addDays(-1));
    showDay(day);
    QCOMPARE(card->model()->rowCount(), 2);
    QAbstractItemModelTester tester(card->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Row order is not fixed, so the marks are sorted before they are compared.
    QStringList marks;
    for (int row = 0; row < 2; ++row)
        marks.append(RecentTransactionDelegate::currencyMark(*card->model()->entry(row)));
    marks.sort();
    QCOMPARE(marks, (QStringList{"zł", "€"}));
    // The service takes only the five currencies; a record of another shows its code.
    LedgerModel foreign;
    foreign.currency = QStringLiteral("GBP");
    QCOMPARE(RecentTransactionDelegate::currencyMark(foreign), QStringLiteral("GBP"));
    LedgerModel refund;
    refund.currency = QStringLiteral("EUR");
    // A negative value puts the minus sign before the currency symbol.
    refund.value = -20;
    QCOMPARE(RecentTransactionDelegate::amountText(refund), QStringLiteral("-€20.00"));
    // The date is written as day.month.year with leading zeros.
    QCOMPARE(RecentTransactionDelegate::dateText(*card->model()->entry(0)), QStringLiteral("05.04.2024"));

    // The search reads descriptions only.
    card->searchBar()->toggle();
    card->searchBar()->field()->insert(QStringLiteral("BOYA"));
    QCOMPARE(card->model()->rowCount(), 1);
    card->searchBar()->field()->clear();
    // Only descriptions are searched, so neither the amount 250 nor the employee's name finds a
    // row.
    card->searchBar()->field()->insert(QStringLiteral("250"));
    QCOMPARE(card->model()->rowCount(), 0);
    card->searchBar()->field()->clear();
    card->searchBar()->field()->insert(QStringLiteral("hasan"));
    QCOMPARE(card->model()->rowCount(), 0);
    // The search is emptied through the state and the bar collapsed, leaving the card as it was
    // found.
    card->state().setSearch(QString());
    card->searchBar()->toggle();
}

// Each row gives a ledger record's two ids and the text and colour each side must show. Going by
// the rows, employees are deep orange, projects pink and accounts teal. Project–contractor links
// and the incoming fallback are green, and the outgoing fallback is red. A known id shows its
// name, while an unknown employee, project or account shows an empty text.
void TestRecentCards::transactionSides_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QColor>("fromColour");
    QTest::addColumn<QColor>("toColour");

    const QColor deepOrange(0xFF, 0x57, 0x22);
    const QColor pink(0xE9, 0x1E, 0x63);
    const QColor teal(0x00, 0x96, 0x88);
    const QColor green(0x4C, 0xAF, 0x50);
    const QColor red(0xF4, 0x43, 0x36);
    QTest::newRow("main account to employee")
        << QJsonObject{{"_from", "accounts/main"}, {"_to", "employees/1"}} << "Ana Kasa"
        << "ikinci usta" << teal << deepOrange;
    QTest::newRow("expense to the general expenses account")
        << QJsonObject{{"_from", "projects/1"}, {"_to", "accounts/other_expenses"}} << "köprü"
        << "Genel Giderler Hesabı" << pink << teal;
    QTest::newRow("general revenues to an unknown account")
        << QJsonObject{{"_from", "accounts/other_revenues"}, {"_to", "accounts/yok"}}
        << "Genel Gelirler Hesabı"
        << "" << teal << teal;
    QTest::newRow("unknown employee and project")
        << QJsonObject{{"_from", "employees/yok"}, {"_to", "projects/yok"}} << ""
        << "" << deepOrange << pink;
    QTest::newRow("other collections") << QJsonObject{{"_from", "suppliers/7"}, {"_to", "banks/3"}} << "Gider"
                                       << "Gelir" << red << green;
    QTest::newRow("ids without a collection or none") << QJsonObject{{"_from", "kasa"}} << "Gider"
                                                      << "Gelir" << red << green;
    // A link side joins the names from project_link_id and contractor_link_id with an arrow.
    QTest::newRow("payment to a link") << QJsonObject{{"_from", "accounts/main"},
                                                      {"_to", "project_contractors/1"},
                                                      {"project_link_id", "projects/1"},
                                                      {"contractor_link_id", "contractors/1"}}
                                       << "Ana Kasa"
                                       << "köprü → Usta Yapı" << teal << green;
    // An unknown project and a contractor with an empty name both fall back to generic words, the
    // same on either side.
    QTest::newRow("link of an unknown project and contractor, on both sides")
        << QJsonObject{{"_from", "project_contractors/2"},
                       {"_to", "project_contractors/1"},
                       {"project_link_id", "projects/yok"},
                       {"contractor_link_id", "contractors/2"}}
        << "Proje → Yüklenici"
        << "Proje → Yüklenici" << green << green;
}

// The global lists are saved, filled with known records, and restored before any comparison, so a
// failing check does not leave them changed for later tests.
void TestRecentCards::transactionSides()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QColor, fromColour);
    QFETCH(QColor, toColour);

    const auto employees = employeeList().value();
    const auto projects = projectList().value();
    const auto contractors = contractorList().value();
    const auto accounts = accountsList().value();
    // The last element with an id names it; a contractor without a name counts as none.
    employeeList().replaceAll({named<EmployeeModel>("employees/1", "birinci usta"),
                               named<EmployeeModel>("employees/1", "ikinci usta")});
    projectList().replaceAll({named<ProjectModel>("projects/1", "köprü")});
    contractorList().replaceAll(
        {named<ContractorModel>("contractors/1", "Usta Yapı"), named<ContractorModel>("contractors/2", "")});
    accountsList().replaceAll({named<AccountModel>("accounts/main", "Ana Kasa")});

    const LedgerModel ledger = LedgerModel::fromJson(record);
    // The flag picks the side: true reads _from, false reads _to.
    const TransactionSide fromSide = TransactionSide::of(ledger, true);
    const TransactionSide toSide = TransactionSide::of(ledger, false);
    employeeList().replaceAll(employees);
    projectList().replaceAll(projects);
    contractorList().replaceAll(contractors);
    accountsList().replaceAll(accounts);

    QCOMPARE(fromSide.text, from);
    QCOMPARE(toSide.text, to);
    QCOMPARE(fromSide.colour, fromColour);
    QCOMPARE(toSide.colour, toColour);
    // Each kind has its symbol on both sides; the two fallbacks differ.
    if (from == "Gider")
        QVERIFY(fromSide.icon != toSide.icon);
    else if (fromColour == toColour)
        QCOMPARE(fromSide.icon, toSide.icon);
}

// Collects seven language-dependent texts of both cards. It checks them in the built-in Turkish,
// switches to English and back, and expects the Turkish texts again. It then checks that the day
// arrows move only their own card.
void TestRecentCards::cardsFollowTheLanguage()
{
    showDay(QDate(2024, 3, 15));
    DayNavigator *navigator = talletCard()->dayNavigator();
    // Each call looks the widgets up again, so the texts are read as they are after a switch.
    const auto texts = [this] {
        return QStringList{talletCard()->findChild<CardTitle *>()->text(),
                           talletCard()->dayNavigator()->dayText(),
                           talletCard()->searchBar()->field()->placeholderText(),
                           talletCard()->totalsRow()->findChild<QLabel *>("totalHoursLabel")->text(),
                           transactionsCard()->findChild<CardTitle *>()->text(),
                           transactionsCard()->dayNavigator()->dayText(),
                           transactionsCard()->searchBar()->field()->placeholderText()};
    };
    const QStringList turkish = texts();
    QCOMPARE(turkish,
             (QStringList{"Son Talletlar",
                          QLocale(QStringLiteral("tr_TR")).toString(QDate(2024, 3, 15), "d MMM yyyy"),
                          "Tallet Ara...", "Toplam Çalışma Saati", "Son İşlemler",
                          QLocale(QStringLiteral("tr_TR")).toString(QDate(2024, 3, 15), "d MMM yyyy"),
                          "İşlem Ara..."}));

    // The English table is read from the source tree's locale folder. The folder is reset after
    // switching back so later tests use the built-in texts.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    AppLocale::selectLanguage(QStringLiteral("en_US"));
    const QStringList english = texts();
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    AppLocale::setTableFolder({});
    // Compared only after switching back, so a failed check does not leave the program in English.
    QCOMPARE(english,
             (QStringList{"Recent Timesheets", "Mar 15, 2024", "Search Timesheets...", "Total Working Hours",
                          "Recent Transactions", "Mar 15, 2024", "Search Transactions..."}));
    QCOMPARE(texts(), turkish);

    // The arrows move by calendar days, also across a month's end, without bounds.
    QTest::mouseClick(navigator->nextButton(), Qt::LeftButton);
    QCOMPARE(talletCard()->state().selectedDate.value().date(), QDate(2024, 3, 16));
    // Moving to the next day starts a load, and the test waits for it to end before looking at the
    // other card.
    QVERIFY(waitUntil([this] { return !talletCard()->state().isLoading.value(); }));
    // The arrows move only their own card, so the transactions card stays on the day it was shown.
    QCOMPARE(transactionsCard()->state().selectedDate.value().date(), QDate(2024, 3, 15));
}

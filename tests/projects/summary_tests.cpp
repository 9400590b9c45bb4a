/*
 * Tests the project summary: the ProjectSummarySums functions that total work items, ledger
 * records, timesheets and contractor links, and the cards that show those totals. The helpers in
 * the anonymous namespace build ledger JSON, work items and contractor links, and format expected
 * amounts with summaryMoney so the expected texts match the cards' own formatting. Most tests feed
 * records straight into a card's setter and compare its labels. summaryThroughService instead
 * writes records through ProjectsFixture, reads the cards from a DesktopProjectsAccount page, and
 * waits with QTRY for loads and pushes. Several tests change shared state (the language table, the
 * employee list, the clock, the time zone), and some of them reset it before returning.
 */
#include "test_project_summary.h"

#include "projects_fixture.h"
#include "summary_fixture.h"
#include "zone_guard.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/summary/balance_card.h"
#include "projects/summary/contractor_card.h"
#include "projects/summary/duration_card.h"
#include "projects/summary/expense_bar_chart.h"
#include "projects/summary/expense_card.h"
#include "projects/summary/personnel_rows_view.h"
#include "projects/summary/project_summary_widget.h"
#include "projects/summary/timesheet_card.h"
#include "records/employee_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "reports/project_summary_sums.h"
#include "shell/controls/base_summary_card.h"
#include "shell/controls/no_data.h"
#include "shell/controls/summary_parts.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/work_span.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <ctime>

using namespace ProjectSummarySums;

namespace {

// Builds a ledger record from an account to a project, with the currency defaulting to TRY. The id
// embeds the value, so records with different values get different ids and records with equal
// values share one.
QJsonObject expenseJson(double value, const QStringList &tags, const QString &currency = "TRY")
{
    return {{"_id", QStringLiteral("ledger/x%1").arg(value)},
            {"_from", "accounts/a"},
            {"_to", "projects/p"},
            {"value", value},
            {"currency", currency},
            {"tags", QJsonArray::fromStringList(tags)}};
}

// A work item with only its amount set. balanceAndExpenseSums expects workItemsTotal to add these
// amounts, so price and quantity can stay empty.
std::shared_ptr<TasksModel> workItem(double amount)
{
    auto task = std::make_shared<TasksModel>();
    task->amount = amount;
    return task;
}

// A contractor link read from JSON, where due, paid and balance are each an object that maps a
// currency code to an amount.
std::shared_ptr<ProjectContractorsModel> link(const QJsonObject &due, const QJsonObject &paid,
                                              const QJsonObject &balance)
{
    return std::make_shared<ProjectContractorsModel>(ProjectContractorsModel::fromJson(
        {{"_id", "project_contractors/l"}, {"total_due", due}, {"total_paid", paid}, {"balance", balance}}));
}

// Formats a lira amount the way the cards do, so the expected texts come from summaryMoney and are
// not typed by hand.
QString money(double amount)
{
    return summaryMoney(Money::fromDouble(amount), "TRY");
}

Money m(double amount)
{
    return Money::fromDouble(amount);
}

// Milliseconds since the epoch at local midnight of an ISO date, which is the form these tests use
// for a timesheet date. The result depends on the current time zone, so workDays fixes the zone
// before it calls this.
qint64 localDay(const QString &isoDate)
{
    return QDate::fromString(isoDate, Qt::ISODate).startOfDay().toMSecsSinceEpoch();
}

} // namespace

void TestProjectSummary::summaryCardFrame()
{
    // A child that takes no room leaves the header row alone: 16 + 36 + 16 pixels.
    auto *empty = new QWidget;
    empty->setFixedHeight(0);
    // The card wraps the given child under a header that has an icon code and a title, and is then
    // sized to the height of its own hint.
    BaseSummaryCard card(empty, 0xE8B5, "Tallet");
    card.resize(400, card.sizeHint().height());
    QCOMPARE(card.sizeHint().height(), 68);
    QCOMPARE(card.child(), empty);
    QCOMPARE(card.title(), QStringLiteral("Tallet"));

    // The summary's cards follow a change of language.
    RecordObservable<ProjectModel> project;
    RecordList<LedgerModel> payments, expenses, timesheets;
    RecordList<TasksModel> tasks;
    RecordList<ProjectContractorsModel> links;
    // The widget gets empty record lists, so only its titles and labels are checked here.
    ProjectSummaryWidget summary(project, payments, expenses, timesheets, tasks, links);
    // Replacing the language table with these three keys turns the texts English. QTRY waits
    // because the widget may take the change later.
    lang().replaceAll({{"L632", "Summary"}, {"L46", "Balance"}, {"L27", "Received"}});
    QTRY_COMPARE(summary.title()->text(), QStringLiteral("Summary"));
    QCOMPARE(summary.balanceCard()->title(), QStringLiteral("Balance"));
    QCOMPARE(summary.balanceCard()->paidAmount()->label()->text(), QStringLiteral("Received"));
    // Emptying the table again keeps the texts that the other tests compare from staying in
    // English.
    lang().replaceAll({});
}

void TestProjectSummary::balanceAndExpenseSums()
{
    // Work items 12.5 × 4 and 100 × 2, payments 100 and 400.
    const Money job =
        workItemsTotal({workItem(50), workItem(200), std::make_shared<TasksModel>(TasksModel{})});
    // The third item has no amount and adds nothing: 50 + 200 = 250.
    QCOMPARE(job, m(250));
    // totalValue groups ledger values by currency, so the two TRY payments give 500 under TRY.
    const CurrencySums paid =
        totalValue(ledgerRecords({expenseJson(100, {"payment"}), expenseJson(400, {"payment"})}));
    QCOMPARE(paid.of("TRY"), m(500));
    BalanceCard balance;
    balance.setAmounts(job, paid, "TRY");
    QCOMPARE(balance.title(), QStringLiteral("Bakiye"));
    // The headline is the job amount less the payments received: 250 − 500 = −250.
    QCOMPARE(balance.headline()->text(), money(-250));
    QCOMPARE(balance.jobAmount()->label()->text(), QStringLiteral("İşin Tutarı"));
    QCOMPARE(balance.jobAmount()->amount()->text(), money(250));
    QCOMPARE(balance.paidAmount()->label()->text(), QStringLiteral("Alınan Ödeme"));
    QCOMPARE(balance.paidAmount()->amount()->text(), money(500));

    // A record without a category counts in the total only; the shares need not add up to 100 %.
    const Entries expenses =
        ledgerRecords({expenseJson(300, {"expense", "yakit"}), expenseJson(100, {"expense", "yemek"}),
                       expenseJson(100, {"expense"})});
    QCOMPARE(totalValue(expenses).of("TRY"), m(500));
    // Neither the bare "expense" tag nor the record without a category makes a row, which leaves
    // two category rows.
    const QList<ExpenseInfo> byTag = expensesByTag(expenses, "TRY");
    QCOMPARE(byTag.size(), 2);
    QCOMPARE(byTag.at(0).category.value, QStringLiteral("yakit"));
    QCOMPARE(byTag.at(0).amount, m(300));
    // shareText gives a part of the total as a percentage with one decimal: 300 / 500 = 60.0%.
    QCOMPARE(shareText(byTag.at(0).amount, m(500)), QStringLiteral("60.0%"));
    QCOMPARE(byTag.at(1).category.value, QStringLiteral("yemek"));
    QCOMPARE(shareText(byTag.at(1).amount, m(500)), QStringLiteral("20.0%"));
    // A zero total gives 0.0% and does not divide by zero.
    QCOMPARE(shareText(Money(), Money()), QStringLiteral("0.0%"));
    QCOMPARE(shareText(m(1), m(3)), QStringLiteral("33.3%"));
    // 1 / 16 = 6.25%, which shows as 6.3%, so a half rounds up here.
    QCOMPARE(shareText(m(1), m(16)), QStringLiteral("6.3%"));

    // Two category tags count in both; equal amounts keep the order first met; a record in another
    // currency is a row of its own, after the rows of the headline currency.
    const QList<ExpenseInfo> equal = expensesByTag(
        ledgerRecords({expenseJson(50, {"expense", "yemek", "yakit"}),
                       expenseJson(70, {"expense", "malzeme"}, "USD"),
                       expenseJson(20, {"expense", "malzeme"}), expenseJson(30, {"expense", "malzeme"})}),
        "TRY");
    QStringList order;
    for (const ExpenseInfo &info : equal)
        order.append(info.category.value + u' ' + info.currency);
    // The record tagged both yemek and yakit adds 50 to each of them. The two TRY malzeme records
    // merge to 20 + 30 = 50. The USD record stays apart at 70, yet it comes last.
    QCOMPARE(order, (QStringList{"yemek TRY", "yakit TRY", "malzeme TRY", "malzeme USD"}));
    QCOMPARE(equal.at(2).amount, m(50));
    QCOMPARE(equal.at(3).amount, m(70));
}

void TestProjectSummary::expenseCard()
{
    ExpenseSummaryCard card;
    // The same three records as above, which give a total of 500 and two category rows.
    card.setExpenses(ledgerRecords({expenseJson(300, {"expense", "yakit"}),
                                    expenseJson(100, {"expense", "yemek"}), expenseJson(100, {"expense"})}),
                     "TRY");
    QCOMPARE(card.title(), QStringLiteral("Masraf Özeti"));
    QCOMPARE(card.headline()->text(), money(500));
    // isVisibleTo judges visibility relative to the card, so the card never has to be shown in a
    // window.
    QVERIFY(!card.noData()->isVisibleTo(&card));
    QCOMPARE(card.chart()->barCount(), 2);
    QCOMPARE(card.rows().size(), 2);
    // Each row's labels are found by object name: "share" and "amount".
    QCOMPARE(card.rows().at(0)->findChild<QLabel *>("share")->text(), QStringLiteral("60.0%"));
    QCOMPARE(card.rows().at(0)->findChild<QLabel *>("amount")->text(), money(300));
    QCOMPARE(card.rows().at(1)->findChild<QLabel *>("share")->text(), QStringLiteral("20.0%"));

    // A total of 0: the rows stay, no bar is drawn.
    card.setExpenses(ledgerRecords({expenseJson(0, {"expense", "yakit"})}), "TRY");
    QCOMPARE(card.chart()->barCount(), 0);
    QCOMPARE(card.rows().size(), 1);
    QCOMPARE(card.rows().at(0)->findChild<QLabel *>("share")->text(), QStringLiteral("0.0%"));

    // No category at all: the placeholder.
    card.setExpenses(ledgerRecords({expenseJson(100, {"expense"})}), "TRY");
    QVERIFY(card.noData()->isVisibleTo(&card));
    QVERIFY(card.rows().isEmpty());
    QCOMPARE(card.headline()->text(), money(100));
}

void TestProjectSummary::timesheetSums()
{
    auto known = std::make_shared<EmployeeModel>();
    known->id = "employees/e1";
    known->name = "ali veli";
    // Only e1 is in the employee list, which decides who gets a named row.
    employeeList().replaceAll({known});

    // Entry a runs 22:00 to 06:00 across midnight, less 30 minutes of break: 7.5 h × 100 × 1.5 =
    // 1125. Entry b gives 8 normal hours, plus overtime from 18:00 to 21:00: 3 h × 100 × 2 = 600,
    // for a stored total of 800 + 600 = 1400.
    Entries entries{
        timesheet("ledger/a", "employees/e1",
                  {{"start_time", "22:00"},
                   {"end_time", "06:00"},
                   {"break_time", "00:30"},
                   {"hourly_wage", 100},
                   {"wage_multiplier", 1.5},
                   {"value", 1125}}),
        timesheet("ledger/b", "employees/e1",
                  {{"start_time", "08:00"},
                   {"end_time", "17:00"},
                   {"break_time", "01:00"},
                   {"hourly_wage", 100},
                   {"is_overtime", true},
                   {"overtime_start_time", "18:00"},
                   {"overtime_end_time", "21:00"},
                   {"overtime_multiplier", 2},
                   {"value", 1400}}),
    };
    TimesheetSummary totals = summarizeTimesheets(entries);
    // The normal hours are 7.5 + 8 = 15.5.
    QVERIFY(nearlyEqual(totals.normalHours, 15.5));
    // 1925 = 1125 + 800. The 600 of overtime is the rest of entry b's 1400.
    QCOMPARE(totals.normalAmount.of("TRY"), m(1925));
    QVERIFY(nearlyEqual(totals.overtimeHours, 3));
    QCOMPARE(totals.overtimeAmount.of("TRY"), m(600));

    TimesheetCard card;
    card.setTimesheets(entries, "TRY");
    QCOMPARE(card.title(), QStringLiteral("Tallet"));
    QCOMPARE(card.headline()->text(), money(2525));
    QCOMPARE(card.normalColumn().title->text(), QStringLiteral("Normal"));
    // 15.5 hours show as 1 day and 7.5 hours, so one day counts as 8 hours here.
    QCOMPARE(card.normalColumn().hours->text(), QStringLiteral("1 Gün 7.5 Saat"));
    QCOMPARE(card.overtimeColumn().title->text(), QStringLiteral("Mesai"));
    QCOMPARE(card.overtimeColumn().hours->text(), QStringLiteral("3 Saat"));
    QCOMPARE(card.personnelLine()->text(), QStringLiteral("Projede 1 Farklı Personel Çalıştı"));
    QCOMPARE(card.rows()->rows().size(), 1);
    // The stored name "ali veli" is shown in title case.
    QCOMPARE(card.rows()->rows().at(0).name, QStringLiteral("Ali Veli"));
    QCOMPARE(card.rows()->rows().at(0).normalHours, QStringLiteral("1 Gün 7.5 Saat"));
    QCOMPARE(card.rows()->rows().at(0).overtimeHours, QStringLiteral("3 Saat"));
    QCOMPARE(card.rows()->rows().at(0).amount, money(2525));

    // An entry without an amount adds only its hours; an unreadable end adds 0 hours and its stored
    // amount still counts; an employee the program does not know is counted but not shown.
    entries.append(timesheet("ledger/c", "employees/e2", {{"start_time", "08:00"}, {"end_time", "12:00"}}));
    // "8.00" is not a readable time, so this entry adds 0 hours.
    entries.append(timesheet("ledger/d", "employees/e1",
                             {{"start_time", "08:00"}, {"end_time", "8.00"}, {"hourly_wage", 100}}));
    const TimesheetSummary summary = summarizeTimesheets(entries);
    totals = summary;
    // 15.5 + 4 + 0 = 19.5 hours. The total amount stays 2525 because neither new entry brings
    // money.
    QVERIFY(nearlyEqual(totals.normalHours, 19.5));
    QCOMPARE(totals.totalAmount.of("TRY"), m(2525));
    // The count covers e1 and e2, including e2, which the employee list does not hold.
    QCOMPARE(summary.uniquePersonnel, 2);
    // An employee named only as the target counts too, once.
    Entries withTarget = entries;
    withTarget.append(
        ledgerRecord({{"_id", "ledger/p"}, {"_from", "accounts/main"}, {"_to", "employees/e3"}}));
    withTarget.append(
        ledgerRecord({{"_id", "ledger/q"}, {"_from", "accounts/main"}, {"_to", "employees/e1"}}));
    // e3 is new and e1 is already counted, which gives 2 + 1 = 3.
    QCOMPARE(summarizeTimesheets(withTarget).uniquePersonnel, 3);
    const QList<PersonnelWorkInfo> &people = summary.personnel;
    // The personnel list covers e1 and e2 only, since the target-only records went into withTarget
    // and not into entries.
    QCOMPARE(people.size(), 2);
    QCOMPARE(people.at(0).employeeId, QStringLiteral("employees/e1"));
    QCOMPARE(people.at(0).amount.of("TRY"), m(2525));
    QCOMPARE(people.at(1).employeeId, QStringLiteral("employees/e2"));
    QVERIFY(nearlyEqual(people.at(1).normalHours, 4));
    QCOMPARE(people.at(1).amount.of("TRY"), Money());
    card.setTimesheets(entries, "TRY");
    QCOMPARE(card.personnelLine()->text(), QStringLiteral("Projede 2 Farklı Personel Çalıştı"));
    // e2 is not in the employee list, so it is counted in the line above but has no row.
    QCOMPARE(card.rows()->rows().size(), 1);

    // Overtime times without the flag count nothing, neither hours nor multiplier.
    const Entries flagOff{timesheet("ledger/e", "employees/e1",
                                    {{"start_time", "08:00"},
                                     {"end_time", "09:00"},
                                     {"hourly_wage", 10},
                                     {"is_overtime", false},
                                     {"overtime_start_time", "18:00"},
                                     {"overtime_end_time", "21:00"},
                                     {"overtime_multiplier", 2},
                                     {"value", 10}})};
    totals = summarizeTimesheets(flagOff);
    // An exact comparison works here because no overtime hours should be added at all.
    QCOMPARE(totals.overtimeHours, 0.0);
    QCOMPARE(totals.normalAmount.of("TRY"), m(10));
}

void TestProjectSummary::timesheetCurrencies_data()
{
    QTest::addColumn<QString>("project"); // the project's currency
    QTest::addColumn<QList<QJsonObject>>("entries");
    QTest::addColumn<QString>("headline"); // the card's lines, joined by "|"
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QStringList>("rows"); // each employee's amount, most hours first

    // Every entry starts at 08:00 with one hour of break. The currency is passed as a QJsonValue
    // so that a null value can mean an entry without a currency.
    const auto entry = [](const QString &employee, const QString &end, double wage, double value,
                          const QJsonValue &currency) {
        QJsonObject json{{"_from", employee},     {"start_time", "08:00"}, {"end_time", end},
                         {"break_time", "01:00"}, {"hourly_wage", wage},   {"value", value}};
        json.insert("currency", currency);
        return json;
    };
    // A lira crew and one worker paid in euros.
    const QJsonObject ali = entry("employees/ali", "17:00", 1554.6875, 12437.5, "TRY");
    const QJsonObject hans = entry("employees/hans", "16:30", 20, 150, "EUR");
    // The headline and the normal column show one line per currency, with the project's currency
    // first even when its amount is zero.
    QTest::newRow("one currency") << "TRY" << QList{ali} << "₺12,437.50"
                                  << "₺12,437.50" << QStringList{"₺12,437.50"};
    QTest::newRow("a euro worker on a lira project")
        << "TRY" << QList{ali, hans} << "₺12,437.50|€150.00"
        << "₺12,437.50|€150.00" << QStringList{"₺12,437.50", "€150.00"};
    QTest::newRow("a lira worker on a euro project")
        << "EUR" << QList{ali, hans} << "€150.00|₺12,437.50"
        << "€150.00|₺12,437.50" << QStringList{"₺12,437.50", "€150.00"};
    QTest::newRow("no lira entries on a lira project") << "TRY" << QList{hans} << "₺0.00|€150.00"
                                                       << "₺0.00|€150.00" << QStringList{"€150.00"};
    // The entry without a currency counts as lira: 08:00 to 12:00 less 1 h = 3 h × 100 = 300,
    // added to ali's 12,437.50.
    QTest::newRow("an entry without currency is lira")
        << "TRY" << QList{ali, entry("employees/ali", "12:00", 100, 300, QJsonValue())} << "₺12,737.50"
        << "₺12,737.50" << QStringList{"₺12,737.50"};
    // Three stored values of 249.98 must add up to exactly ₺749.94.
    QTest::newRow("exact cents") << "TRY"
                                 << QList{entry("employees/ali", "16:30", 33.33, 249.98, "TRY"),
                                          entry("employees/ali", "16:30", 33.33, 249.98, "TRY"),
                                          entry("employees/ali", "16:30", 33.33, 249.98, "TRY")}
                                 << "₺749.94"
                                 << "₺749.94" << QStringList{"₺749.94"};
}

void TestProjectSummary::timesheetCurrencies()
{
    QFETCH(QString, project);
    QFETCH(QList<QJsonObject>, entries);
    QFETCH(QString, headline);
    QFETCH(QString, normal);
    QFETCH(QStringList, rows);

    QList<std::shared_ptr<EmployeeModel>> employees;
    for (const char *id : {"employees/ali", "employees/hans"}) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QString::fromLatin1(id);
        // Each display name is the part of the id after the slash, "ali" or "hans".
        employee->name = QString::fromLatin1(id).section(u'/', 1);
        employees.append(employee);
    }
    employeeList().replaceAll(employees);
    Entries timesheets;
    for (qsizetype i = 0; i < entries.size(); ++i)
        timesheets.append(
            timesheet(QStringLiteral("ledger/%1").arg(i), entries[i].value("_from").toString(), entries[i]));

    TimesheetCard card;
    card.setTimesheets(timesheets, project);
    // Amounts in several currencies are separated by newlines. Turning these into "|" lets the
    // text match the data column.
    QCOMPARE(card.headline()->text().replace(u'\n', u'|'), headline);
    QCOMPARE(card.normalColumn().amount->text().replace(u'\n', u'|'), normal);
    QStringList shown;
    for (const PersonnelRow &row : card.rows()->rows())
        shown.append(row.amount);
    QCOMPARE(shown, rows);
    // Empties the employee list again so that later tests start without these two employees.
    employeeList().replaceAll({});
}

void TestProjectSummary::contractorTotals()
{
    const QList<std::shared_ptr<ProjectContractorsModel>> links{
        link({{"TRY", 1500}}, {{"TRY", 500}}, {{"TRY", 1000}}),
        link({{"TRY", 800}}, {{"TRY", 300}}, {{"TRY", 500}}),
    };
    ContractorCard card;
    // The headline adds the balances, 1000 + 500 = 1500. The total adds the amounts due, 1500 +
    // 800 = 2300. Paid adds 500 + 300 = 800.
    card.setLinks(links, "TRY");
    QCOMPARE(card.title(), QStringLiteral("Yükleniciler"));
    QCOMPARE(card.headline()->text(), money(1500));
    QCOMPARE(card.total()->label()->text(), QStringLiteral("Toplam Tutar"));
    QCOMPARE(card.total()->amount()->text(), money(2300));
    QCOMPARE(card.paid()->label()->text(), QStringLiteral("Ödenen Tutar"));
    QCOMPARE(card.paid()->amount()->text(), money(800));
    QCOMPARE(card.count()->text(), QStringLiteral("2 Yüklenici"));

    // Amounts in another currency are their own line; links without amounts count 0.
    const QList<std::shared_ptr<ProjectContractorsModel>> dollars{
        link({{"USD", 900}}, {{"USD", 100}}, {{"USD", 800}}),
        std::make_shared<ProjectContractorsModel>(ProjectContractorsModel{})};
    // The link built from an empty model adds nothing, and the USD link's amounts stay under USD.
    const ContractorTotals other = ProjectSummarySums::contractorTotals(dollars);
    QCOMPARE(other.balance.of("TRY"), Money());
    QCOMPARE(other.balance.of("USD"), m(800));
    QCOMPARE(other.paid.of("USD"), m(100));
    card.setLinks(dollars, "TRY");
    // The project's currency line comes first even at zero, followed by the dollar line.
    QCOMPARE(card.headline()->text(), QStringLiteral("₺0.00\n$800.00"));
    QCOMPARE(card.total()->amount()->text(), QStringLiteral("₺0.00\n$900.00"));
}

void TestProjectSummary::workDays_data()
{
    QTest::addColumn<QStringList>("dates"); // ISO dates, or "0" for a date of 0
    QTest::addColumn<int>("days");          // -1: no span
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Both ends count, so 1 to 10 March is 10 days. The order in which the dates come does not
    // matter.
    QTest::newRow("1 and 10 March") << QStringList{"2024-03-10", "2024-03-01"} << 10 << "2024-03-01"
                                    << "2024-03-10";
    QTest::newRow("one entry") << QStringList{"2024-03-01"} << 1 << "2024-03-01"
                               << "2024-03-01";
    // Today is 1 June 2025, as workDays sets it, so the last day is cut back to today: 30 May to 1
    // June is 3 days.
    QTest::newRow("last after today") << QStringList{"2025-05-30", "2025-06-05"} << 3 << "2025-05-30"
                                      << "2025-06-01";
    // The summer-time change in Berlin on 30 March does not shorten the count: 25 to 31 March is
    // still 7 days.
    QTest::newRow("across the spring change") << QStringList{"2025-03-25", "2025-03-31"} << 7 << "2025-03-25"
                                              << "2025-03-31";
    // When every date lies after today, the last day becomes today, which falls before the first
    // day, and the span counts 0 days.
    QTest::newRow("all after today") << QStringList{"2025-06-10", "2025-06-12"} << 0 << "2025-06-10"
                                     << "2025-06-01";
    QTest::newRow("dates of 0 left out") << QStringList{"0", "2024-03-01"} << 1 << "2024-03-01"
                                         << "2024-03-01";
    // With no usable date there is no span at all.
    QTest::newRow("only dates of 0") << QStringList{"0", "0"} << -1 << ""
                                     << "";
}

void TestProjectSummary::workDays()
{
    QFETCH(QStringList, dates);
    QFETCH(int, days);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Fixes the time zone so that local midnights, and the spring change that the data row tests,
    // are the same on every machine.
    const ZoneGuard zone("Europe/Berlin");
    // Pins today, which the rows that have dates after today depend on.
    Clock::setNow(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    Entries entries;
    for (const QString &date : dates)
        entries.append(
            timesheet("ledger/t", "employees/e1", {{"date", date == "0" ? 0.0 : double(localDay(date))}}));
    const std::optional<WorkSpan> span = projectWorkSpan(entries, Clock::today());
    if (days < 0) {
        QVERIFY(!span);
        return;
    }
    QVERIFY(span);
    QCOMPARE(span->days, qint64(days));
    QCOMPARE(span->first, QDate::fromString(first, Qt::ISODate));
    QCOMPARE(span->last, QDate::fromString(last, Qt::ISODate));
}

void TestProjectSummary::durationCardStates()
{
    Clock::setNow(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    DurationCard card;
    // With no timesheets the card shows its no-data placeholder and not the no-dates text.
    card.setTimesheets({});
    QCOMPARE(card.title(), QStringLiteral("Çalışma Süresi"));
    QVERIFY(card.noData()->isVisibleTo(&card));
    QVERIFY(!card.noDates()->isVisibleTo(&card));

    // The entries exist, but one has no date and the other a date of 0, so only the no-dates text
    // shows.
    card.setTimesheets(
        {timesheet("ledger/t", "employees/e1"), timesheet("ledger/u", "employees/e1", {{"date", 0}})});
    QVERIFY(!card.noData()->isVisibleTo(&card));
    QVERIFY(card.noDates()->isVisibleTo(&card));
    QCOMPARE(card.noDates()->text(), QStringLiteral("Geçerli tarih bilgisi bulunamadı"));

    card.setTimesheets({timesheet("ledger/t", "employees/e1", {{"date", double(localDay("2024-03-10"))}}),
                        timesheet("ledger/u", "employees/e1", {{"date", double(localDay("2024-03-01"))}})});
    QVERIFY(!card.noDates()->isVisibleTo(&card));
    // This gives 10 days, as in the first workDays row. The expected dates go through Formating so
    // they follow its format.
    QCOMPARE(card.days()->text(), QStringLiteral("10"));
    QCOMPARE(card.firstDate()->text(), Formating().formatDate(QDate(2024, 3, 1).startOfDay()));
    QCOMPARE(card.lastDate()->text(), Formating().formatDate(QDate(2024, 3, 10).startOfDay()));
}

void TestProjectSummary::summaryThroughService()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QString p = *project->id;
    // The claims account is the target of the timesheet entries written below.
    fixture.seed({{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
    const QString employee = fixture.write("employees", {{"name", "ali veli"}}).value("_id").toString();
    const QString account = fixture.write("accounts", {{"name", "kasa"}}).value("_id").toString();
    // Extra data for the expense and payment writes, which carries a single date as an array.
    const QJsonObject day{{"date", QJsonArray{double(localDay("2024-03-05"))}}};

    // Two project work items of 50 and 200, the same as in balanceAndExpenseSums.
    fixture.write(
        "task",
        {{"project_id", p}, {"type", "project"}, {"unit_price", 12.5}, {"quantity", 4.0}, {"amount", 50.0}});
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"unit_price", 100.0},
                           {"quantity", 2.0},
                           {"amount", 200.0}});
    fixture.addPayment(p, 100, "TRY");
    fixture.addPayment(p, 400, "TRY");
    // The same three expenses as in expenseCard: 300 + 100 + 100 = 500.
    for (const auto &[value, tags] : QList<std::pair<double, QJsonArray>>{
             {300.0, {"expense", "yakit"}}, {100.0, {"expense", "yemek"}}, {100.0, {"expense"}}})
        fixture.write("ledger",
                      {{"_from", account}, {"_to", p}, {"value", value}, {"currency", "TRY"}, {"tags", tags}},
                      day);
    // Each timesheet entry goes from the employee to the claims account and is linked to the
    // project. Its wage and value travel in the _employees part of the extra data.
    const auto writeEntry = [&](const QString &date, QJsonObject times, double value) {
        times.insert("_from", employee);
        times.insert("_to", "accounts/claims");
        times.insert("project_link_id", p);
        times.insert("currency", "TRY");
        times.insert("tags", QJsonArray{"tallet"});
        fixture.write("ledger", times,
                      {{"date", QJsonArray{double(localDay(date))}},
                       {"_employees", QJsonArray{QJsonObject{
                                          {"_from", employee}, {"hourly_wage", 100}, {"value", value}}}}});
    };
    // The same two shifts as in timesheetSums: 1125 + 1400 = 2525. The dates 1 and 10 March give
    // the 10 days checked below.
    writeEntry(
        "2024-03-01",
        {{"start_time", "22:00"}, {"end_time", "06:00"}, {"break_time", "00:30"}, {"wage_multiplier", 1.5}},
        1125);
    writeEntry("2024-03-10",
               {{"start_time", "08:00"},
                {"end_time", "17:00"},
                {"break_time", "01:00"},
                {"is_overtime", true},
                {"overtime_start_time", "18:00"},
                {"overtime_end_time", "21:00"},
                {"overtime_multiplier", 2}},
               1400);
    const QString contractor = fixture.write("contractors", {{"name", "usta"}}).value("_id").toString();
    const QString linkId =
        fixture.write("project_contractors", {{"project_id", p}, {"contractor_id", contractor}})
            .value("_id")
            .toString();
    // A contractor work item of 1500 on the link, followed by a payment of 500 to the link.
    fixture.write(
        "task",
        {{"project_id", p}, {"type", "contractor"}, {"project_contractor_id", linkId}, {"amount", 1500.0}});
    fixture.write("ledger",
                  {{"_from", "accounts/main"},
                   {"_to", linkId},
                   {"value", 500.0},
                   {"currency", "TRY"},
                   {"project_contractor_link_id", linkId},
                   {"project_id", p},
                   {"tags", QJsonArray{"payment"}}},
                  day);

    DesktopProjectsAccount page(project, nullptr, fixture.host());
    // Waits until the page has finished loading before it reads the tab.
    QTRY_VERIFY(!page.state().loading().value());
    auto *summary = qobject_cast<ProjectSummaryWidget *>(page.tabContent());
    QVERIFY(summary);
    QCOMPARE(summary->title()->text(), QStringLiteral("Özet"));
    // QTRY because the cards may still fill after loading ends. The contractor item does not enter
    // the job amount, so the balance stays 250 − 500.
    QTRY_COMPARE(summary->balanceCard()->headline()->text(), money(-250));
    QCOMPARE(summary->expenseCard()->headline()->text(), money(500));
    QCOMPARE(summary->timesheetCard()->headline()->text(), money(2525));
    QCOMPARE(summary->durationCard()->days()->text(), QStringLiteral("10"));
    // The contractor balance is 1500 − 500 = 1000.
    QCOMPARE(summary->contractorCard()->headline()->text(), money(1000));
    QCOMPARE(summary->contractorCard()->total()->amount()->text(), money(1500));
    QCOMPARE(summary->contractorCard()->paid()->amount()->text(), money(500));

    // A pushed payment reaches the balance without a reload.
    fixture.addPayment(p, 50, "TRY");
    // 500 + 50 paid against 250 gives −300.
    QTRY_COMPARE(summary->balanceCard()->headline()->text(), money(-300));
}

/*
 * Checks the dashboard's summary cards: the counts, amounts and colours each card shows for its
 * active and passive records and their total, that a change to a record list plays the card's
 * rings while a currency choice does not, that each card keeps its own currency, and that ledger
 * writes made against the live service reach the employee card. Tests that rewrite the global
 * record lists first build a SavedLists, which puts the lists back when the test returns, so later
 * tests still see the signed-in session's records. summaryFigures is table-driven: each row fills
 * one list with JSON built by record() and compares every box with the row's texts and colours.
 */
#include "test_dashboard_charts.h"

#include "dashboard/currency_code_picker.h"
#include "dashboard/summary_card.h"
#include "dashboard/summary_card_state.h"
#include "dashboard/summary_kind.h"
#include "dashboard/summary_stat_box.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// The colours expected for positive and negative amounts, compared with exact QColor equality, so
// a change to the card's palette has to be mirrored here.
const QColor kGreen = QColor::fromRgba(0xFF10B981);
const QColor kRed = QColor::fromRgba(0xFFEF4444);

// Builds each model through Record::fromJson and wraps it in a shared pointer, keeping the input
// order; an empty input gives an empty list.
template<typename Record> QList<std::shared_ptr<Record>> read(const QList<QJsonObject> &records)
{
    QList<std::shared_ptr<Record>> list;
    for (const QJsonObject &record : records)
        list.append(std::make_shared<Record>(Record::fromJson(record)));
    return list;
}

// The four lists as they were, put back when it ends.
class SavedLists
{
public:
    // Takes the four global lists at construction; the destructor replaces each one wholesale, so
    // whatever a test appended or replaced is undone even when a failing QCOMPARE returns early
    // from the test.
    SavedLists()
        : m_employees(employeeList().value()), m_projects(projectList().value()),
          m_contractors(contractorList().value()), m_accounts(accountsList().value())
    {}
    ~SavedLists()
    {
        employeeList().replaceAll(m_employees);
        projectList().replaceAll(m_projects);
        contractorList().replaceAll(m_contractors);
        accountsList().replaceAll(m_accounts);
    }

private:
    QList<std::shared_ptr<EmployeeModel>> m_employees;
    QList<std::shared_ptr<ProjectModel>> m_projects;
    QList<std::shared_ptr<ContractorModel>> m_contractors;
    QList<std::shared_ptr<AccountModel>> m_accounts;
};

// Picks the list by comparing `kind` with each SummaryKind name in turn; any other name, the
// accounts name included, fills the accounts list.
void fillList(const QString &kind, const QList<QJsonObject> &records)
{
    if (kind == SummaryKind::employees().name)
        employeeList().replaceAll(read<EmployeeModel>(records));
    else if (kind == SummaryKind::projects().name)
        projectList().replaceAll(read<ProjectModel>(records));
    else if (kind == SummaryKind::contractors().name)
        contractorList().replaceAll(read<ContractorModel>(records));
    else
        accountsList().replaceAll(read<AccountModel>(records));
}

// A minimal record: "employees/a" gives `_id` "employees/a" and `_key` "a". A TRY balance is added
// only for a defined value, so passing QJsonValue::Undefined gives a record with no balance at
// all; "archived" is written only when true.
QJsonObject record(const QString &id, const QJsonValue &tryBalance, bool archived = false)
{
    QJsonObject json{{"_id", id}, {"_key", id.section('/', 1)}};
    if (!tryBalance.isUndefined())
        json.insert("balance", QJsonObject{{"TRY", tryBalance}});
    if (archived)
        json.insert("archived", true);
    return json;
}

// The total is a plain QLabel, so its colour is read from the WindowText role of its palette.
QColor labelColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Emits the picker's activated signal with the code's index, as a user's choice would, instead of
// setting the current index directly.
void choose(CurrencyCodePicker *picker, const QString &code)
{
    Q_EMIT picker->activated(picker->findText(code));
}

} // namespace

void TestDashboardCharts::summaryFigures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QJsonObject>>("records");
    QTest::addColumn<QString>("currency");
    // Count, amount text and its colour (1 green, -1 red, 0 the body colour): active, passive, then
    // the total (count unused). Each balance has the sign its own page shows.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QList<int>>("colours");

    // Employee a (-1500) and c (no balance) are active, b (400) is archived. The page negates each
    // balance, so active shows 1,500.00 in green, passive -400.00 in red, and the total 1500 - 400
    // = 1,100.00 in green. c adds to the active count but not to the amount.
    const QList<QJsonObject> employees{record("employees/a", -1500), record("employees/b", 400, true),
                                       record("employees/c", QJsonValue::Undefined)};
    const QString employee = SummaryKind::employees().name;
    QTest::newRow("employees in TRY, as the employee page shows them")
        << employee << employees << "TRY" << QList<int>{2, 1}
        << QStringList{"₺1,500.00", "-₺400.00", "₺1,100.00"} << QList<int>{1, -1, 1};
    // One balance of 2000 negates to -2,000.00 in red; the empty passive side shows zero in the
    // body colour.
    QTest::newRow("an employee's advance is negative")
        << employee << QList<QJsonObject>{record("employees/a", 2000)} << "TRY" << QList<int>{1, 0}
        << QStringList{"-₺2,000.00", "₺0.00", "-₺2,000.00"} << QList<int>{-1, 0, -1};
    // The records carry only TRY balances, so in USD every amount is zero and uncoloured while the
    // counts stay as in TRY.
    QTest::newRow("employees in USD") << employee << employees << "USD" << QList<int>{2, 1}
                                      << QStringList{"$0.00", "$0.00", "$0.00"} << QList<int>{0, 0, 0};
    // Account balances keep their stored sign. Only main (52,599.25, active) and bank (-200,
    // archived) are counted; claims, other_expenses and other_revenues add to neither count nor
    // amount, so the total is 52599.25 - 200 = 52,399.25.
    QTest::newRow("accounts as stored, without the hidden ones")
        << SummaryKind::accounts().name
        << QList<QJsonObject>{record("accounts/claims", 999), record("accounts/other_expenses", 50, true),
                              record("accounts/main", 52599.25), record("accounts/bank", -200, true),
                              record("accounts/other_revenues", 7)}
        << "TRY" << QList<int>{1, 1} << QStringList{"₺52,599.25", "-₺200.00", "₺52,399.25"}
        << QList<int>{1, -1, 1};
    // An empty list gives zero counts and zero amounts in the body colour, formatted in the chosen
    // EUR.
    QTest::newRow("no projects") << SummaryKind::projects().name << QList<QJsonObject>{} << "EUR"
                                 << QList<int>{0, 0} << QStringList{"€0.00", "€0.00", "€0.00"}
                                 << QList<int>{0, 0, 0};
    // Contractors keep their stored sign: -300.5 + 100 = -200.5, both active, so active and total
    // show -₺200.50 in red.
    QTest::newRow("contractors summing to below 0")
        << SummaryKind::contractors().name
        << QList<QJsonObject>{record("contractors/a", -300.5), record("contractors/b", 100)} << "TRY"
        << QList<int>{2, 0} << QStringList{"-₺200.50", "₺0.00", "-₺200.50"} << QList<int>{-1, 0, -1};
    // Exact: seven balances of 249.975 are 1749.825, which shows as 1,749.83 (added as doubles they
    // fall just below and would show 1,749.82).
    QList<QJsonObject> awkward;
    // Seven distinct ids, p0 to p6, all active.
    for (int i = 0; i < 7; ++i)
        awkward.append(record(QStringLiteral("projects/p%1").arg(i), 249.975));
    QTest::newRow("projects summed exactly")
        << SummaryKind::projects().name << awkward << "TRY" << QList<int>{7, 0}
        << QStringList{"₺1,749.83", "₺0.00", "₺1,749.83"} << QList<int>{1, 0, 1};
}

// Runs one row: fills the row's list, builds a card of that kind, chooses the row's currency and
// compares each box. SummaryKind::byName is dereferenced, so each row's kind has to be a known
// name.
void TestDashboardCharts::summaryFigures()
{
    QFETCH(QString, kind);
    QFETCH(QList<QJsonObject>, records);
    QFETCH(QString, currency);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, amounts);
    QFETCH(QList<int>, colours);

    // Declared before the card, so the card is destroyed first and the lists are put back only
    // after it is gone.
    const SavedLists saved;
    fillList(kind, records);
    SummaryCard card(*SummaryKind::byName(kind));
    choose(card.currencyPicker(), currency);
    QCOMPARE(card.state().currency.value(), currency);
    QCOMPARE(card.currencyPicker()->code(), currency);

    const QColor body = Theme::scheme().onSurface;
    // Maps the row's 1, -1 and 0 to green, red and the theme's onSurface colour as it stands when
    // the test runs.
    const auto colour = [&](int i) { return colours[i] > 0 ? kGreen : colours[i] < 0 ? kRed : body; };
    // The expected labels are the Turkish texts.
    QCOMPARE(card.activeBox()->label(), QStringLiteral("Aktif"));
    QCOMPARE(card.activeBox()->count(), counts[0]);
    QCOMPARE(card.activeBox()->amount(), amounts[0]);
    QCOMPARE(card.activeBox()->amountColour(), colour(0));
    QCOMPARE(card.passiveBox()->label(), QStringLiteral("Pasif"));
    QCOMPARE(card.passiveBox()->count(), counts[1]);
    QCOMPARE(card.passiveBox()->amount(), amounts[1]);
    QCOMPARE(card.passiveBox()->amountColour(), colour(1));
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam Bakiye"));
    QCOMPARE(card.totalAmount()->text(), amounts[2]);
    QCOMPARE(labelColour(card.totalAmount()), colour(2));
    // A currency choice plays no rings.
    QVERIFY(!card.state().showRipple.value());
}

// Starts from one account of 1000, so the first figures are known before any push. A hidden
// account is then appended, and the test checks that the rings are queued and started, and that
// the highlight switches off by itself.
void TestDashboardCharts::summaryPushesPlayTheRings()
{
    const SavedLists saved;
    accountsList().replaceAll(read<AccountModel>({record("accounts/main", 1000)}));
    SummaryCard card(SummaryKind::accounts());
    const SummaryFigures before = card.state().figures.value();
    QVERIFY(!card.state().showRipple.value());

    // A pushed hidden account changes no figure and still plays the rings.
    accountsList().append(
        std::make_shared<AccountModel>(AccountModel::fromJson(record("accounts/claims", 5))));
    QCOMPARE(card.state().figures.value(), before);
    QVERIFY(card.state().showRipple.value());
    QVERIFY(card.ripple()->isPending(QStringLiteral("card")));
    // The pending "card" ring has to report progress before the test waits for showRipple to
    // clear.
    QVERIFY(waitUntil([&] { return card.ripple()->progress(QStringLiteral("card")).has_value(); }));
    QTRY_VERIFY(!card.state().showRipple.value());

    // Two changes 300 ms apart: the highlight ends 500 ms after the first. Timers that are due fire
    // in the order they fell due, however late a loaded machine runs them: the second change comes
    // before the first one's reset, and the highlight ends before a mark due 500 ms after the second.
    QElapsedTimer clock;
    // Started just before the first change, so the elapsed time measures from it; the later check
    // asks only for 480 ms, 20 below the 500.
    clock.start();
    accountsList().replaceAt(
        0, std::make_shared<AccountModel>(AccountModel::fromJson(record("accounts/main", 10))));
    std::optional<bool> onAtTheSecond;
    std::optional<bool> onAtTheMark;
    // Both timers are parented to the card. The mark timer is armed before the second change, so
    // if that change restarted the highlight, its reset would fall due no earlier than the mark
    // and the mark would see the highlight still on.
    QTimer::singleShot(300, &card, [&] {
        QTimer::singleShot(SummaryCardState::kHighlightMs, &card,
                           [&] { onAtTheMark = card.state().showRipple.value(); });
        onAtTheSecond = card.state().showRipple.value();
        accountsList().replaceAt(
            0, std::make_shared<AccountModel>(AccountModel::fromJson(record("accounts/main", 20))));
    });
    QVERIFY(waitUntil([&] { return onAtTheSecond.has_value(); }));
    // Still on at 300 ms: the first change's highlight has not yet ended.
    QVERIFY(*onAtTheSecond);
    // ₺20.00 shows that the second change reached the figures, and not only the rings.
    QCOMPARE(card.totalAmount()->text(), QStringLiteral("₺20.00"));
    QVERIFY(card.state().showRipple.value());
    QVERIFY(waitUntil([&] { return !card.state().showRipple.value(); }));
    // On failure the message carries the measured milliseconds.
    QVERIFY2(clock.elapsed() >= 480, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(waitUntil([&] { return onAtTheMark.has_value(); }));
    // Off at the mark: the second change did not extend the highlight past 500 ms from the first.
    QVERIFY(!*onAtTheMark);
}

// Uses the home page's own cards and the session's lists. It first waits for rings left from
// earlier pushes to end, so the final check that a currency choice plays none starts from a quiet
// card. It sets the employee card back to TRY at the end.
void TestDashboardCharts::summaryCurrencyIsPerCard()
{
    SummaryCard *employees = summaryCard(SummaryKind::employees().name);
    SummaryCard *projects = summaryCard(SummaryKind::projects().name);
    QVERIFY(employees && projects);
    QTRY_VERIFY(!employees->state().showRipple.value());
    const int active = employees->state().figures.value().activeCount;
    choose(employees->currencyPicker(), QStringLiteral("EUR"));
    QCOMPARE(employees->state().currency.value(), QStringLiteral("EUR"));
    // Changing currency changes no count, only the formatting and amounts.
    QCOMPARE(employees->state().figures.value().activeCount, active);
    QVERIFY(employees->totalAmount()->text().startsWith(QStringLiteral("€")));
    QCOMPARE(projects->state().currency.value(), QStringLiteral("TRY"));
    QCOMPARE(projects->currencyPicker()->code(), QStringLiteral("TRY"));
    QVERIFY(!employees->state().showRipple.value());
    choose(employees->currencyPicker(), QStringLiteral("TRY"));
}

// Writes an active and an archived employee through the fixture, then a ledger entry from
// accounts/main to each (250 and 40 TRY). It waits for the pushed records to carry those balances,
// and checks the card against figures summed here from the whole employee list.
void TestDashboardCharts::employeeSummaryFromLedgerWrites()
{
    SummaryCard *card = summaryCard(SummaryKind::employees().name);
    QVERIFY(card);
    const QString employee = m_fixture->writeId("employees", {{"name", "bakiye ustası"}});
    const QString archived = m_fixture->writeId("employees", {{"name", "eski usta"}, {"archived", true}});
    // The ledger date is sent as milliseconds since the epoch in a one-element array.
    const double june = double(QDateTime(QDate(2025, 6, 1), QTime(9, 0)).toMSecsSinceEpoch());
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"}, {"_to", employee}, {"value", 250}, {"currency", "TRY"}},
                     {{"date", QJsonArray{june}}});
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"}, {"_to", archived}, {"value", 40}, {"currency", "TRY"}},
                     {{"date", QJsonArray{june}}});

    // The figures as the pushed records give them, added up here.
    const auto expected = [] {
        SummaryFigures figures;
        for (const auto &record : employeeList().value()) {
            // A missing balance or missing TRY amount counts as 0, and each amount is negated as
            // the employee page shows it. Money arithmetic is used, matching the card's exact
            // summing.
            const Money amount =
                -Money::fromDouble(record->balance ? record->balance->tryAmount.value_or(0) : 0);
            (record->archived ? figures.passiveTotal : figures.activeTotal) += amount;
            (record->archived ? figures.passiveCount : figures.activeCount) += 1;
        }
        // Total is active plus passive, so with a negated balance of -250 active and -40 passive
        // the new records add -290.
        figures.total = figures.activeTotal + figures.passiveTotal;
        return figures;
    };
    // The absolute balance makes the wait independent of the stored sign; an unknown id or a
    // record without a balance gives 0, so the wait holds until both pushes have arrived.
    const auto balanceOf = [](const QString &id) {
        for (const auto &record : employeeList().value()) {
            if (record->id == id && record->balance)
                return std::abs(record->balance->tryAmount.value_or(0));
        }
        return 0.0;
    };
    QVERIFY(waitUntil([&] { return balanceOf(employee) == 250 && balanceOf(archived) == 40; }));
    const SummaryFigures after = card->state().figures.value();
    QCOMPARE(after, expected());
    // The expected texts come from SummaryFigures::amountText, so only the card's use of the
    // figures is checked, not the formatting.
    QCOMPARE(card->totalAmount()->text(), SummaryFigures::amountText(after.total, QStringLiteral("TRY")));
    QCOMPARE(card->activeBox()->count(), after.activeCount);
    QCOMPARE(card->passiveBox()->amount(),
             SummaryFigures::amountText(after.passiveTotal, QStringLiteral("TRY")));
    QVERIFY(card->state().showRipple.value());
}

// One company's money in two currencies, booked on the real service, and every figure the program
// shows, prints or exports about it checked against a computation from scratch in whole units of
// 1/10,000, per currency, and against the balances the service stores.

#include "form_fixture.h"
#include "pdf_reading.h"
#include "test_client.h"
#include "test_program.h"
#include "workbook_reader.h"

#include "accounts/accounts_list_item.h"
#include "accounts/balance_display_widget.h"
#include "accounts/summary/account_summary_sums.h"
#include "balance_check.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/summary_kind.h"
#include "employees/employee_account_summary_state.h"
#include "employees/employee_finance_card.h"
#include "employees/employee_list_item.h"
#include "projects/summary/balance_card.h"
#include "projects/summary/expense_card.h"
#include "projects/summary/personnel_rows_view.h"
#include "projects/summary/timesheet_card.h"
#include "records/account_model.h"
#include "records/balance_sign.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "reports/employee_statement.h"
#include "reports/employee_statement_excel.h"
#include "reports/employee_statement_pdf.h"
#include "reports/file_download_helper.h"
#include "reports/list_workbooks.h"
#include "reports/project_summary_pdf.h"
#include "server/balance_update.h"
#include "shell/controls/url_opener.h"
#include "shell/style/app_fonts.h"
#include "store/record_store.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Record ids as the service keys them, a collection and a name joined by a slash. kCurrencies
// lists the five currencies every balance is checked in.
const QString kAli = QStringLiteral("employees/ali");
const QString kAyse = QStringLiteral("employees/ayse");
const QString kHans = QStringLiteral("employees/hans");
const QString kProject = QStringLiteral("projects/kopru");
const QString kBank = QStringLiteral("accounts/bank");
const QString kEuroBox = QStringLiteral("accounts/eurobox");
const QString kMain = QStringLiteral("accounts/main");
const QStringList kCurrencies{"TRY", "AZN", "PLN", "USD", "EUR"};

// Local midnight at the start of day `day` of the fixed month, as epoch milliseconds. book,
// tallet, entryOn and the day card all match records on this value.
qint64 dayMs(int day)
{
    return QDate(2026, 3, day).startOfDay().toMSecsSinceEpoch();
}

// The records as the service stores them, summed here from scratch: each value in whole units of
// 1/10,000 (the service's own rounding of what it was sent), each currency on its own, a record
// without currency counting as TRY.
struct Scratch
{
    QJsonArray records; // every live ledger record of the company

    // Each value is rounded to whole 1/10,000 units before adding, so sums are exact integers:
    // 249.98 becomes 2,499,800 and 75.5 becomes 755,000.
    static qint64 units(const QJsonValue &value) { return std::llround(value.toDouble() * 10000.0); }
    static QString currencyOf(const QJsonObject &record)
    {
        const QString code = record.value("currency").toString();
        // A record whose currency is missing or empty counts as TRY, as the 75.5 booking on day 9
        // does.
        return code.isEmpty() ? QStringLiteral("TRY") : code;
    }
    static bool tagged(const QJsonObject &record, const QString &tag)
    {
        return record.value("tags").toArray().contains(tag);
    }

    Money sum(const std::function<bool(const QJsonObject &)> &counted) const
    {
        // Adds up the `value` of every record the predicate accepts, in any currency. The
        // two-argument form below limits the sum to one currency.
        qint64 total = 0;
        for (const QJsonValue &record : records) {
            if (counted(record.toObject()))
                total += units(record["value"]);
        }
        return Money::fromUnits(total);
    }
    Money sum(const QString &currency, const std::function<bool(const QJsonObject &)> &counted) const
    {
        return sum([&](const QJsonObject &r) { return currencyOf(r) == currency && counted(r); });
    }
    // What reached the record less what left it: the balance as the service keeps it.
    Money balance(const QString &id, const QString &currency) const
    {
        // For kAli, 2,000 came in as an advance and 2,208.14 in timesheet pay went out, so the
        // balance is −208.14.
        return sum(currency, [&](const QJsonObject &r) { return r["_to"].toString() == id; }) -
               sum(currency, [&](const QJsonObject &r) { return r["_from"].toString() == id; });
    }
    QList<LedgerModel> of(const std::function<bool(const QJsonObject &)> &counted) const
    {
        // Turns the accepted records into LedgerModel values for the program's own summaries to
        // read.
        QList<LedgerModel> found;
        for (const QJsonValue &record : records) {
            if (counted(record.toObject()))
                found.append(LedgerModel::fromJson(record.toObject()));
        }
        return found;
    }
    QList<std::shared_ptr<LedgerModel>> shared(const std::function<bool(const QJsonObject &)> &counted) const
    {
        QList<std::shared_ptr<LedgerModel>> found;
        for (const LedgerModel &record : of(counted))
            found.append(std::make_shared<LedgerModel>(record));
        return found;
    }
};

QString money(Money amount, const QString &currency)
{
    return Formating().money(amount, currency);
}

template<typename Record> std::shared_ptr<Record> listed(RecordList<Record> &list, const QString &id)
{
    // A linear search by id in a program list, returning nullptr when the id is not listed.
    for (const std::shared_ptr<Record> &record : list.value()) {
        if (record->id == id)
            return record;
    }
    return nullptr;
}

class MoneyFixture : public FormFixture
{
public:
    // Seeds three employees with hourly rates, the project and two accounts into the test service.
    // kMain and the claims, other-revenue and other-expense accounts are not seeded here; they are
    // only named by records.
    MoneyFixture()
        : FormFixture(
              [](TestService &service, const QString &domain) {
                  const auto seed = [&](const QString &id, const QJsonObject &record) {
                      seedRecord(service, domain, id, record);
                  };
                  seed(kAli, {{"name", "ali yılmaz"},
                              {"default_currency", "TRY"},
                              {"hourly_rates", QJsonObject{{"TRY", 33.33}}}});
                  seed(kAyse, {{"name", "ayşe kaya"},
                               {"default_currency", "TRY"},
                               {"hourly_rates", QJsonObject{{"TRY", 150}}}});
                  seed(kHans, {{"name", "hans müller"},
                               {"default_currency", "EUR"},
                               {"hourly_rates", QJsonObject{{"EUR", 41.17}}}});
                  seed(kProject, {{"name", "köprü"}, {"default_currency", "TRY"}});
                  seed(kBank, {{"name", "banka"}, {"default_currency", "TRY"}});
                  seed(kEuroBox, {{"name", "euro kasa"}, {"default_currency", "EUR"}});
              },
              QSize(1280, 800)),
          m_client(m_service->url(), m_service->token())
    {}

    TestClient &client() { return m_client; }

    // A timesheet entry written as the entry form writes it: its amount from the program's one
    // function at the employee's rate.
    void tallet(const QString &employeeId, int day, QJsonObject times)
    {
        // The employee comes from the program's list, so the rate used is the one the program
        // holds.
        const std::shared_ptr<EmployeeModel> employee = listed(employeeList(), employeeId);
        QVERIFY(employee);
        const QString currency = employee->defaultCurrency;
        times.insert("_from", employeeId);
        // Pay goes from the employee to accounts/claims, which lowers the employee's balance. The
        // currency is the employee's default.
        times.insert("_to", "accounts/claims");
        times.insert("project_link_id", kProject);
        times.insert("currency", currency);
        times.insert("tags", QJsonArray{"tallet"});
        times.insert("description", "iş");
        // wageAmount reads the times from the record built so far, so every key must be inserted
        // before this call.
        const Money value = wageAmount(LedgerModel::fromJson(times), *employee);
        QVERIFY(value.isValid());
        // The request carries the record, its date as a one-element list and an _employees entry
        // with the hourly wage and the computed amount.
        const TestClient::Reply reply = m_client.run(
            "record.new",
            {{"collection", "ledger"},
             {"record", times},
             {"date", QJsonArray{double(dayMs(day))}},
             {"_employees", QJsonArray{QJsonObject{{"_from", employeeId},
                                                   {"hourly_wage", hourlyWage(*employee, currency)},
                                                   {"value", value.toJson()}}}}});
        // A failed QVERIFY in this helper marks the test failed but returns only from the helper,
        // not from the test.
        QVERIFY2(!reply.object().contains("error"), reply.body.constData());
    }

    void book(int day, QJsonObject record)
    {
        // The date goes both into the record and into the request's date list.
        record.insert("date", double(dayMs(day)));
        const TestClient::Reply reply = m_client.run(
            "record.new",
            {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{record["date"]}}});
        QVERIFY2(!reply.object().contains("error"), reply.body.constData());
    }

    QJsonArray live()
    {
        // The query drops archived records, so an edit's old entry and the archived one no longer
        // appear.
        return m_client.listAll(
            "collection.filter",
            {{"collection", "ledger"}, {"query", "(r.archived != true)"}, {"vars", QJsonObject{}}});
    }

    // The "_id" of the live entry of an employee on a day.
    QString entryOn(const QString &employeeId, int day)
    {
        // Returns the first live match, or an empty id when there is none.
        for (const QJsonValue &record : live()) {
            if (record["_from"].toString() == employeeId && qint64(record["date"].toDouble()) == dayMs(day))
                return record["_id"].toString();
        }
        return {};
    }

    void archive(const QString &id)
    {
        const TestClient::Reply reply = m_client.run("ledger.archive", {{"ids", QJsonArray{id}}});
        QVERIFY2(!reply.object().contains("error"), reply.body.constData());
    }

private:
    TestClient m_client;
};

} // namespace

class TestMoneyFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void figuresAgreeEverywhere();

private:
    QString downloads() const { return m_downloads.path(); }
    WorkbookContent savedWorkbook(QFuture<void> completion);

    QTemporaryDir m_downloads;
};

void TestMoneyFigures::initTestCase()
{
    AppFonts::load();
    // Exports are saved in the temporary folder that savedWorkbook reads.
    FileDownloadHelper::setDownloadsFolder(downloads());
    // Saved files are not opened.
    UrlOpener::setHandler([](const QUrl &) { return true; });
}

void TestMoneyFigures::cleanup()
{
    // The folder is emptied after each test, so the newest file there always comes from the
    // current export.
    QDir(downloads()).removeRecursively();
    QDir().mkpath(downloads());
}

WorkbookContent TestMoneyFigures::savedWorkbook(QFuture<void> completion)
{
    // Waits up to 30 seconds for the export to finish. A timeout or an empty folder gives empty
    // content, which the callers' checks then fail on.
    if (!QTest::qWaitFor([&] { return completion.isFinished(); }, 30000))
        return {};
    // QDir::Time sorts newest first, so the first name is the file just written. It is removed
    // after reading, so a later export cannot be confused with it.
    const QStringList files = QDir(downloads()).entryList(QDir::Files, QDir::Time);
    if (files.isEmpty())
        return {};
    const QString path = QDir(downloads()).filePath(files.first());
    const WorkbookContent content = readWorkbook(path);
    QFile::remove(path);
    return content;
}

void TestMoneyFigures::figuresAgreeEverywhere()
{
    MoneyFixture fixture;

    // Seven days of 7.5 hours at 33.33/h (249.975 each, stored as 249.98), one day with a wage
    // multiplier and overtime, a lira crew and a worker paid in euros.
    const QJsonObject shortDay{{"start_time", "08:00"}, {"end_time", "16:30"}, {"break_time", "01:00"}};
    for (int day = 2; day <= 8; ++day)
        fixture.tallet(kAli, day, shortDay);
    fixture.tallet(kAli, 9,
                   {{"start_time", "08:00"},
                    {"end_time", "17:00"},
                    {"break_time", "01:00"},
                    {"wage_multiplier", 1.25},
                    {"is_overtime", true},
                    {"overtime_start_time", "18:00"},
                    {"overtime_end_time", "20:10"},
                    {"overtime_multiplier", 1.5}});
    const QJsonObject fullDay{{"start_time", "08:00"}, {"end_time", "17:00"}, {"break_time", "01:00"}};
    // Each of kAyse's full days is 8 hours at 150, which is 1,200 TRY.
    for (int day = 2; day <= 4; ++day)
        fixture.tallet(kAyse, day, fullDay);
    // Each of kHans's days is 8 hours at 41.17 EUR, which is 329.36. Day 3 adds 2.5 overtime hours
    // at double rate, 205.85, for 535.21.
    fixture.tallet(kHans, 2, {{"start_time", "08:00"}, {"end_time", "16:45"}, {"break_time", "00:45"}});
    fixture.tallet(kHans, 3,
                   {{"start_time", "08:00"},
                    {"end_time", "16:45"},
                    {"break_time", "00:45"},
                    {"is_overtime", true},
                    {"overtime_start_time", "19:00"},
                    {"overtime_end_time", "21:30"},
                    {"overtime_multiplier", 2}});

    // An edit (the old entry archived, the edited one written) and an archive.
    const QString edited = fixture.entryOn(kAli, 8);
    QVERIFY(!edited.isEmpty());
    fixture.archive(edited);
    fixture.tallet(kAli, 8, fullDay);
    // Archiving kAyse's day-3 entry leaves two of her three entries live.
    fixture.archive(fixture.entryOn(kAyse, 3));

    // An advance, a transfer, a project's payment and expense, euros in and out, and a record that
    // names no currency.
    fixture.book(5, {{"_from", kMain},
                     {"_to", kAli},
                     {"value", 2000},
                     {"currency", "TRY"},
                     {"tags", QJsonArray{"payment"}}});
    fixture.book(6, {{"_from", kMain}, {"_to", kBank}, {"value", 5000}, {"currency", "TRY"}});
    fixture.book(6, {{"_from", kProject},
                     {"_to", kMain},
                     {"value", 15000},
                     {"currency", "TRY"},
                     {"project_link_id", kProject},
                     {"tags", QJsonArray{"payment"}}});
    fixture.book(7, {{"_from", kMain},
                     {"_to", kProject},
                     {"value", 300},
                     {"currency", "TRY"},
                     {"project_link_id", kProject},
                     {"tags", QJsonArray{"expense", "yakit"}}});
    fixture.book(
        7, {{"_from", "accounts/other_revenues"}, {"_to", kEuroBox}, {"value", 500}, {"currency", "EUR"}});
    fixture.book(8, {{"_from", kEuroBox},
                     {"_to", kHans},
                     {"value", 200.5},
                     {"currency", "EUR"},
                     {"tags", QJsonArray{"payment"}}});
    fixture.book(9, {{"_from", kMain}, {"_to", "accounts/other_expenses"}, {"value", 75.5}});
    // Brings the project's stored balance up to date before it is read back below.
    QFuture<void> balancesUpdated = updateBalances(std::nullopt, std::nullopt, kProject);
    QVERIFY(QTest::qWaitFor([&] { return balancesUpdated.isFinished(); }, 10000));

    Scratch scratch{fixture.live()};
    // Ali's eight entries, Ayşe's two left, Hans's two, and seven other records.
    QCOMPARE(scratch.records.size(), 19);
    // The service's own balances agree with its records.
    QCOMPARE(
        BalanceCheck::mismatches(fixture.service().service().store(), fixture.service().company().domain),
        QStringList());

    // 1. The balances the program holds (pushed by the service) are the sums from scratch.
    const auto balancesPushed = [&] {
        for (const QString &id : {kAli, kAyse, kHans}) {
            const auto employee = listed(employeeList(), id);
            for (const QString &currency : kCurrencies)
                if (!employee || !employee->balance ||
                    employee->balance->moneyFor(currency) != scratch.balance(id, currency))
                    return false;
        }
        for (const QString &id : {kMain, kBank, kEuroBox}) {
            const auto account = listed(accountsList(), id);
            for (const QString &currency : kCurrencies)
                if (!account || !account->balance ||
                    account->balance->moneyFor(currency) != scratch.balance(id, currency))
                    return false;
        }
        return true;
    };
    QVERIFY(QTest::qWaitFor(balancesPushed, 10000));
    const auto ali = listed(employeeList(), kAli);
    const auto hans = listed(employeeList(), kHans);
    // Employees are shown with the sign turned round, so a stored −208.14 reads as 208.14 owed.
    const Money aliOwed = -scratch.balance(kAli, "TRY"); // the employee page's sign
    // 6 × 249.98 + 266.64 + 441.62 (333.30 + 108.3225, rounded once) earned, 2,000 advanced.
    QCOMPARE(aliOwed, Money::fromDouble(208.14));

    // 2. The list rows and the profile chips.
    QCOMPARE(EmployeeListItem::getFormattedBalance(*ali), money(aliOwed, "TRY"));
    QCOMPARE(EmployeeListItem::getFormattedBalance(*hans), money(-scratch.balance(kHans, "EUR"), "EUR"));
    QCOMPARE(AccountsListItem::getFormattedBalance(*listed(accountsList(), kMain)),
             money(scratch.balance(kMain, "TRY"), "TRY"));
    // The chips get the inverted employee sign, so the first chip shows the owed amount.
    BalanceDisplayWidget aliChips(ali->balance, BalanceSign::inverted(BalanceKind::Employee));
    QCOMPARE(aliChips.chips().first()->text(), money(aliOwed, "TRY"));

    // 3. The dashboard's summary cards: every employee's and account's balance, per currency.
    for (const QString &currency : {QStringLiteral("TRY"), QStringLiteral("EUR")}) {
        // The employees' card sums the negated balances and the accounts' card sums the balances
        // as stored. For TRY, the accounts give 7,624.5 for kMain plus 5,000 for kBank.
        Money employees;
        for (const QString &id : {kAli, kAyse, kHans})
            employees -= scratch.balance(id, currency);
        QCOMPARE(SummaryKind::employees().figures(currency).total, employees);
        Money accounts;
        for (const QString &id : {kMain, kBank, kEuroBox})
            accounts += scratch.balance(id, currency);
        QCOMPARE(SummaryKind::accounts().figures(currency).total, accounts);
    }

    // 4. The employee's month: earnings, payments and the "Hakediş" beside the balance chip.
    EmployeeAccountSummaryState month(ali);
    // Any moment in the month selects the whole month. With no records before it, the opening
    // balance is zero.
    month.setMonthDates(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    QVERIFY(QTest::qWaitFor([&] { return month.isLoaded() && !month.isLoading(); }, 10000));
    const auto fromAli = [](const QJsonObject &r) { return r["_from"].toString() == kAli; };
    const auto toAli = [](const QJsonObject &r) { return r["_to"].toString() == kAli; };
    // Earnings are what left kAli in TRY, and payments are what reached kAli.
    QCOMPARE(month.earnings(), scratch.sum("TRY", fromAli));
    QCOMPARE(month.payments(), scratch.sum("TRY", toAli));
    QCOMPARE(month.openingBalance(), Money());
    QCOMPARE(EmployeeFinanceCard::money(month.monthBalance(), "TRY"), aliChips.chips().first()->text());

    // 5. The statement: its balances, its rows, its PDF and its workbook.
    QList<LedgerModel> aliRecords = scratch.of([&](const QJsonObject &r) { return fromAli(r) || toAli(r); });
    // Sorted newest first, so the workbook's first data row below is the newest record.
    std::sort(aliRecords.begin(), aliRecords.end(), [](const LedgerModel &a, const LedgerModel &b) {
        return a.date.toDouble() > b.date.toDouble();
    });
    const EmployeeStatementContent statement = EmployeeStatementContent::make(*ali, "Mart 2026", aliRecords);
    // Only TRY appears, since kAli has records in no other currency.
    QCOMPARE(statement.balances, (QList<QPair<QString, QString>>{{"TRY: ", money(aliOwed, "TRY")}}));
    Money statementEarned;
    // Payment rows are left out, so the remaining rows must add up to the timesheet pay, 2,208.14.
    for (const StatementRow &row : statement.rows) {
        if (!row.payment)
            statementEarned += row.amountValue;
        QCOMPARE(row.amount, money(row.amountValue, row.currency));
    }
    QCOMPARE(statementEarned, scratch.sum("TRY", fromAli));
    const PdfOutcome statementPdf = writeEmployeeStatementPdf(statement);
    QVERIFY2(statementPdf.error.isEmpty(), qPrintable(statementPdf.error));
    QVERIFY(PdfReading::text(statementPdf.pdf).contains(money(aliOwed, "TRY")));
    const WorkbookContent statementBook =
        savedWorkbook(generateEmployeeStatementExcel(StatementTexts::title(), *ali, "Mart 2026", aliRecords));
    QVERIFY(!statementBook.sheetNames.isEmpty());
    Money workbookEarned;
    // Data rows start at row index 4, one per record. Column 4 holds the amount and column 1 the
    // kind, and rows of kind "Ödeme" are payments, left out of the earnings.
    for (qsizetype row = 4; row < 4 + aliRecords.size(); ++row) {
        const WorkbookContent::Cell &amount = statementBook.cells[row][4];
        QVERIFY(amount.numeric && statementBook.cells[row][0].numeric);
        if (statementBook.cells[row][1].text != QStringLiteral("Ödeme"))
            workbookEarned += Money::fromDouble(amount.value);
    }
    QCOMPARE(workbookEarned, scratch.sum("TRY", fromAli));
    // The newest row's balance is the balance after it: the employee's, with the page's sign.
    QCOMPARE(Money::fromDouble(statementBook.cells[4][5].value), aliOwed);

    // 6. The account's month summary.
    const auto mainRecords = scratch.shared(
        [](const QJsonObject &r) { return r["_from"].toString() == kMain || r["_to"].toString() == kMain; });
    // For kMain in TRY, incomes are 15,000 from the project and expenses are 2,000 + 5,000 + 300 +
    // 75.5 = 7,375.5, for a total of 7,624.5.
    const AccountSummarySums mainSums = AccountSummarySums::of(mainRecords, kMain, "TRY");
    QCOMPARE(mainSums.incomes,
             scratch.sum("TRY", [](const QJsonObject &r) { return r["_to"].toString() == kMain; }));
    QCOMPARE(mainSums.expenses,
             scratch.sum("TRY", [](const QJsonObject &r) { return r["_from"].toString() == kMain; }));
    QCOMPARE(mainSums.total(), scratch.balance(kMain, "TRY"));
    const AccountSummarySums euroSums = AccountSummarySums::of(scratch.shared([](const QJsonObject &r) {
        return r["_from"].toString() == kEuroBox || r["_to"].toString() == kEuroBox;
    }),
                                                               kEuroBox, "EUR");
    // The euro box keeps 500 − 200.5 = 299.5 EUR.
    QCOMPARE(euroSums.total(), scratch.balance(kEuroBox, "EUR"));

    // 7. The project's summary, on the screen and in the PDF: each currency on its own line.
    const auto isTimesheet = [](const QJsonObject &r) {
        return r["project_link_id"].toString() == kProject && Scratch::tagged(r, "tallet");
    };
    const QList<std::shared_ptr<LedgerModel>> timesheets = scratch.shared(isTimesheet);
    const Money lira = scratch.sum("TRY", isTimesheet);
    const Money euro = scratch.sum("EUR", isTimesheet);
    const QString payLines = money(lira, "TRY") + u'\n' + money(euro, "EUR");
    TimesheetCard timesheetCard;
    // The card gets TRY as its currency, yet its headline must show the EUR pay on a line of its
    // own, as payLines expects.
    timesheetCard.setTimesheets(timesheets, "TRY");
    QCOMPARE(timesheetCard.headline()->text(), payLines);
    QStringList rowAmounts;
    for (const PersonnelRow &row : timesheetCard.rows()->rows())
        rowAmounts.append(row.amount);
    // Most hours first: Ali, then Hans (in euros), then Ayşe.
    QCOMPARE(
        rowAmounts,
        (QStringList{
            money(scratch.sum("TRY", fromAli), "TRY"), money(euro, "EUR"),
            money(scratch.sum("TRY", [](const QJsonObject &r) { return r["_from"].toString() == kAyse; }),
                  "TRY")}));
    const auto isExpense = [](const QJsonObject &r) {
        return r["_to"].toString() == kProject && Scratch::tagged(r, "expense");
    };
    const auto isPayment = [](const QJsonObject &r) {
        return r["_from"].toString() == kProject && Scratch::tagged(r, "payment");
    };
    ExpenseSummaryCard expenseCard;
    // The only project expense is the 300 TRY fuel booking on day 7.
    expenseCard.setExpenses(scratch.shared(isExpense), "TRY");
    QCOMPARE(expenseCard.headline()->text(), money(scratch.sum("TRY", isExpense), "TRY"));
    CurrencySums paid;
    paid.add("TRY", scratch.sum("TRY", isPayment));
    BalanceCard balanceCard;
    // With nothing else counted, the balance card shows the 15,000 paid out as −15,000.
    balanceCard.setAmounts(Money(), paid, "TRY");
    QCOMPARE(balanceCard.headline()->text(), money(-scratch.sum("TRY", isPayment), "TRY"));

    // The project as the service keeps it now, its balance brought up to date above.
    QJsonObject storedProject;
    // Reads the project record straight from the service to get the balance that updateBalances
    // computed.
    for (const QJsonValue &record :
         fixture.client().listAll("collection.list", {{"collection", "projects"}})) {
        if (record["_id"].toString() == kProject)
            storedProject = record.toObject();
    }
    const CurrencyRates projectBalance = CurrencyRates::fromJson(storedProject["balance"].toObject());
    // Waits until the program's copy of the project carries that same balance, so the summary
    // below is built from current data.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto project = listed(projectList(), kProject);
            return project && project->balance == projectBalance;
        },
        10000));
    const auto project = listed(projectList(), kProject);
    const ProjectSummaryContent summary =
        ProjectSummaryContent::make({}, scratch.shared(isExpense), *project, timesheets, Money(), paid);
    QCOMPARE(summary.totalPay.value, payLines);
    QCOMPARE(summary.expenseTotal.value, expenseCard.headline()->text());
    // There are three personnel rows. kHans's row, the second, shows 8 + 8 regular hours as "16.0"
    // and 2.5 overtime hours.
    QCOMPARE(summary.personnelRows.size(), 3);
    QCOMPARE(summary.personnelRows[1], (QStringList{"Hans Müller", "16.0", "2.5", money(euro, "EUR")}));
    const PdfOutcome summaryPdf = writeProjectSummaryPdf(summary);
    QVERIFY2(summaryPdf.error.isEmpty(), qPrintable(summaryPdf.error));
    const QString summaryText = PdfReading::text(summaryPdf.pdf);
    // Each figure must appear in the PDF's extracted text, which is printed on failure.
    for (const QString &figure :
         {money(lira, "TRY"), money(euro, "EUR"), money(scratch.sum("TRY", isExpense), "TRY")})
        QVERIFY2(summaryText.contains(figure),
                 qPrintable(figure + QStringLiteral(" missing in:\n") + summaryText));

    // 8. The dashboard's day card and yearly chart.
    RecentTalletWidgetState recent;
    recent.selectDate(QDate(2026, 3, 3).startOfDay());
    // Day 3 has two live pay entries, kAli's 249.98 TRY and kHans's 535.21 EUR, because kAyse's
    // entry was archived. The day total keeps the currencies apart, in that order.
    QVERIFY(QTest::qWaitFor([&] { return !recent.isLoading.value() && recent.entries.size() == 2; }, 10000));
    const auto onThird = [](const QJsonObject &r) {
        return qint64(r["date"].toDouble()) == dayMs(3) &&
               r["_to"].toString() == QStringLiteral("accounts/claims");
    };
    QCOMPARE(recent.totalAmount().of("TRY"), scratch.sum("TRY", onThird));
    QCOMPARE(recent.totalAmount().of("EUR"), scratch.sum("EUR", onThird));
    QCOMPARE(recent.totalAmount().currencies(), (QStringList{"TRY", "EUR"}));

    AnnualIncomeExpenseChartState chart;
    chart.selectYear(2026);
    QVERIFY(QTest::qWaitFor([&] { return !chart.isLoading.value() && chart.entries.size() > 0; }, 10000));
    // Money leaving kMain is sorted by where it went: the 2,000 advance to an employee, the 300 to
    // the project, and the 5,000 transfer and 75.5 booking to accounts. Project income is
    // everything that reached kMain, here 15,000.
    const AnnualIncomeExpenseChartState::Sums yearly =
        chart.incomeExpenseSums(chart.entries.value(), kMain, "TRY");
    const auto toKind = [](const QString &prefix) {
        return [prefix](const QJsonObject &r) {
            return r["_from"].toString() == kMain && r["_to"].toString().startsWith(prefix);
        };
    };
    QCOMPARE(yearly[AnnualIncomeExpenseChartState::projectIncome],
             scratch.sum("TRY", [](const QJsonObject &r) { return r["_to"].toString() == kMain; }));
    QCOMPARE(yearly[AnnualIncomeExpenseChartState::employeeExpense],
             scratch.sum("TRY", toKind("employees/")));
    QCOMPARE(yearly[AnnualIncomeExpenseChartState::projectExpense], scratch.sum("TRY", toKind("projects/")));
    // The transfer and the record without currency are the other expenses.
    QCOMPARE(yearly[AnnualIncomeExpenseChartState::otherExpense], scratch.sum("TRY", toKind("accounts/")));
    QCOMPARE(yearly[AnnualIncomeExpenseChartState::otherExpense], Money::fromDouble(5075.5));

    // 9. The list workbooks: numbers, each balance with its page's sign.
    QList<EmployeeModel> employees;
    for (const QString &id : {kAli, kAyse, kHans})
        employees.append(*listed(employeeList(), id));
    const WorkbookContent employeeBook = savedWorkbook(generateEmployeeListExcel("Personeller", employees));
    // The workbook has a header row and one row per employee.
    QCOMPARE(employeeBook.cells.size(), 4);
    for (qsizetype row = 1; row <= 3; ++row) {
        const QString id = employees[row - 1].id.value_or(QString());
        // Columns 16 to 20 hold the balances in the order TRY, USD, EUR, PLN, AZN, negated as on
        // the employee page and rounded to cents. Currencies without records must read zero.
        for (qsizetype column = 16; column < 21; ++column) {
            const WorkbookContent::Cell &cell = employeeBook.cells[row][column];
            const QString currency = QStringList{"TRY", "USD", "EUR", "PLN", "AZN"}.at(column - 16);
            QVERIFY(cell.numeric);
            QCOMPARE(Money::fromDouble(cell.value), -scratch.balance(id, currency).roundedToCents());
        }
    }
    const WorkbookContent projectBook = savedWorkbook(generateProjectListExcel("Projeler", {*project}));
    // The project row's last cell holds the TRY balance both as a number rounded to cents and as
    // text formatted as on screen.
    QVERIFY(projectBook.cells.value(1).constLast().numeric);
    QCOMPARE(Money::fromDouble(projectBook.cells[1].constLast().value),
             project->balance->moneyFor("TRY").roundedToCents());
    QCOMPARE(projectBook.cells[1].constLast().text, money(project->balance->moneyFor("TRY"), "TRY"));
}

CORVANA_QTEST_MAIN(test_money_figures, TestMoneyFigures)

#include "money_figures_tests.moc"

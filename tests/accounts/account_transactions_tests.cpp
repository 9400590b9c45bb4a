/*
 * Tests how the account pages handle ledger records, from classifying a single record to whole
 * pages that the service's pushes keep current. Helpers in the unnamed namespace build LedgerModel
 * records, fill the global name lists that counterpart lines read, and read back the texts of
 * models, summary cards and held push frames. Table-driven tests check AccountTransaction's static
 * answers for one record seen from kA1. Fixture tests set Clock to 15 December 2024, start an
 * AccountsFixture with a LedgerScenario, and bind an AccountTransactionsWidget,
 * AccountSummaryWidget or AccountMonthState to a RecordObservable account and a shared RecordList.
 * Many clear the fixture's recorder and then expect filterVars to stay empty, which proves a
 * change reached the page without a month load.
 */
#include "test_account_ledger.h"

#include "accounts_fixture.h"
#include "ledger_scenario.h"
#include "sub_user.h"
#include "top_level_widgets.h"

#include "accounts/account_month_state.h"
#include "accounts/account_transaction.h"
#include "accounts/account_transaction_row.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "accounts/ledger_edit.h"
#include "accounts/summary/account_summary_cards.h"
#include "accounts/summary/account_summary_sums.h"
#include "accounts/summary/account_summary_widget.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "server/push_dispatch.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/controls/summary_parts.h"
#include "tallet/employee_month_loader.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The account every record-only test reads from: isIncoming, title, counterpartLine and
// balanceAfter all take it as the viewing account, so the same record reads as incoming or
// outgoing depending on which end holds this id.
const QString kA1 = QStringLiteral("accounts/A1");

// Parses the object through LedgerModel::fromJson and wraps it in a shared pointer, the form that
// RecordList::replaceAll, ledgerChanges().announce and AccountSummarySums::of take.
std::shared_ptr<LedgerModel> record(const QJsonObject &json)
{
    return std::make_shared<LedgerModel>(LedgerModel::fromJson(json));
}

// Builds a default record with only id and name set, which is enough for the name lists and for an
// observed account that is never loaded from the service.
template<typename Record> std::shared_ptr<Record> named(const QString &id, const QString &name)
{
    auto made = std::make_shared<Record>();
    made->id = id;
    made->name = name;
    return made;
}

// Replaces the global lists that counterpart lines look names up in, so it must run before
// counterpartLine is asked. P1 is listed twice on purpose: the data row "project payment, the last
// P1 named" expects the second name, so a lookup with duplicate ids must return the later entry.
// Names are stored in lower case, and the expected lines show them with each word capitalised.
void fillNameLists()
{
    employeeList().replaceAll({named<EmployeeModel>("employees/E1", "ayşe yılmaz")});
    projectList().replaceAll(
        {named<ProjectModel>("projects/P1", "eski ad"), named<ProjectModel>("projects/P1", "kule yapısı")});
    contractorList().replaceAll({named<ContractorModel>("contractors/C1", "demir usta")});
    accountsList().replaceAll({named<AccountModel>("accounts/B", "b bankası")});
}

// Returns the title of each record, in the model's row order, as seen from accountId. Comparing
// this list checks both the classification and the order the page sorts into.
QStringList titles(const CurrencyLedgerModel *model, const QString &accountId)
{
    QStringList texts;
    for (const auto &entry : model->records())
        texts.append(AccountTransaction::title(*entry, accountId));
    return texts;
}

// Formats through summaryMoney, as the cards do, so expectations follow the cards' own currency
// formatting instead of hard-coding symbols and separators.
QString money(double amount, const QString &currency)
{
    return summaryMoney(Money::fromDouble(amount), currency);
}

// Returns the card's title, then its headline, then "label: amount" for each figure in card order.
// A card with two figures gives four strings, so a missing, extra or reordered figure fails the
// comparison.
QStringList figureTexts(const AccountSummary::FiguresCard *card)
{
    QStringList texts{card->title(), card->headline()->text()};
    for (const LabelledAmount *figure : card->figures())
        texts << figure->label()->text() + QStringLiteral(": ") + figure->amount()->text();
    return texts;
}

// A card's title and the labels of its figures.
QStringList figureLabels(const AccountSummary::FiguresCard *card)
{
    QStringList texts{card->title()};
    for (const LabelledAmount *figure : card->figures())
        texts << figure->label()->text();
    return texts;
}

// The variables of the account month loads sent.
QList<QJsonObject> filterVars(AccountsFixture &fixture)
{
    // Callers clear the recorder first, so an empty result shows that nothing since then made the
    // page load a month.
    return fixture.loadVars(QStringLiteral("id"));
}

// Puts the fixture's listed record for id into the observable and returns that same observable, so
// the call can sit directly in a widget's or state's constructor argument.
RecordObservable<AccountModel> &observed(RecordObservable<AccountModel> &account, const QString &id)
{
    account.set(AccountsFixture::listed(id));
    return account;
}

// Each record of a month list with the account's running balance after it, in the list's order.
QStringList balanceRows(const RecordList<LedgerModel> &ledgers, const QString &accountId)
{
    QStringList rows;
    // Follows the list's own order and does not sort, so two lists compare equal only if they hold
    // the same records in the same order with the same balances.
    for (const auto &entry : ledgers.value())
        rows.append(entry->id.toString() + QStringLiteral(" → ") +
                    QString::number(AccountTransaction::balanceAfter(*entry, accountId), 'f', 2));
    return rows;
}

// The account's December as a fresh load gives it.
QStringList loadedDecember(const QString &accountId)
{
    // Uses its own account, list and state, so this reference load never touches the page under
    // test. It does send a month load of its own, which callers must clear from the recorder
    // before they count loads.
    RecordObservable<AccountModel> account;
    account.set(AccountsFixture::listed(accountId));
    RecordList<LedgerModel> ledgers;
    AccountMonthState state(AccountMonthState::Kind::Transactions, account, ledgers);
    state.setMonth(QDateTime(QDate(2024, 12, 15), QTime(0, 0)));
    // On a timeout it only warns and returns whatever the list holds, so the caller's comparison
    // is what fails.
    if (!waitUntil([&] { return !state.loading().value(); }))
        qWarning("the month did not load");
    return balanceRows(ledgers, accountId);
}

// The frame of the records of `ids` as the held frames carry them, in their order.
QString frameOf(const QStringList &held, const QStringList &ids)
{
    QJsonArray records;
    for (const QString &text : held) {
        // Each held frame is a JSON array whose element 1 is the payload. The payload is either a
        // single record or an array of records, and the next line handles both.
        const QJsonValue payload = QJsonDocument::fromJson(text.toUtf8()).array().at(1);
        // Example: held frames with payloads [r1, r2] and r3, with ids {r1, r3}, give ["ledger",
        // [r1, r3]]. Records keep the held frames' order, not the order of ids.
        for (const QJsonValue &record : payload.isArray() ? payload.toArray() : QJsonArray{payload}) {
            if (ids.contains(record.toObject().value("_id").toString()))
                records.append(record);
        }
    }
    // Rebuilds one compact frame in the ["ledger", records] shape, so PushDispatch::handleFrame
    // receives only the write's own records, without the rest the service pushed.
    return QString::fromUtf8(QJsonDocument(QJsonArray{"ledger", records}).toJson(QJsonDocument::Compact));
}

// The pixels of a row's amount line (the upper half of its trailing third) that are plainly green and
// plainly red.
QPair<int, int> greenAndRed(const QImage &row)
{
    int green = 0;
    int red = 0;
    // Scans only the top half of the rows and x from two thirds of the width to the edge. On a
    // 600-pixel-wide row that is x from 400 to 599.
    for (int y = 0; y < row.height() / 2; ++y) {
        for (int x = row.width() * 2 / 3; x < row.width(); ++x) {
            const QColor pixel = row.pixelColor(x, y);
            // A pixel counts as green when its green is above 120 and beats red and blue by more
            // than 50 each, and as red when its red is above 150 and beats both others by more
            // than 80. So (40, 170, 60) is green, (200, 90, 90) is red, and grey or anti-aliased
            // text counts as neither.
            if (pixel.green() > 120 && pixel.green() > pixel.red() + 50 && pixel.green() > pixel.blue() + 50)
                ++green;
            else if (pixel.red() > 150 && pixel.red() > pixel.green() + 80 && pixel.red() > pixel.blue() + 80)
                ++red;
        }
    }
    return {green, red};
}

} // namespace

// Each row is one record with A1 at one end. The columns give the direction from A1, the row
// title, the counterpart line under it and A1's balance after the record. balanceAfter reads
// to_balance when A1 is _to and from_balance when A1 is _from, and gives 0 when that field is
// absent.
void TestAccountLedger::transactionRows_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("balance");

    // A1 is _to, so the 1000 in to_balance is the balance, and the -1000 in from_balance belongs
    // to the revenues account.
    QTest::newRow("income") << QJsonObject{{"_from", "accounts/other_revenues"},
                                           {"_to", kA1},
                                           {"to_balance", 1000},
                                           {"from_balance", -1000}}
                            << true << "Gelir"
                            << "Genel Gelirler Hesabı" << 1000.0;
    // With no balance fields the expected balance is 0. The line shows the second P1 name from
    // fillNameLists.
    QTest::newRow("project payment, the last P1 named")
        << QJsonObject{{"_from", "projects/P1"}, {"_to", kA1}, {"tags", QJsonArray{"payment"}}} << true
        << "Proje Ödemesi"
        << "Kule Yapısı" << 0.0;
    // A1 is _from, so from_balance 700 is expected, not the employee's -300.
    QTest::newRow("personnel") << QJsonObject{{"_from", kA1},
                                              {"_to", "employees/E1"},
                                              {"from_balance", 700},
                                              {"to_balance", -300}}
                               << false << "Personel Ödemesi"
                               << "Ayşe Yılmaz" << 700.0;
    // A contractor payment's line joins the project name and the contractor name, looked up
    // through project_link_id and contractor_link_id, not through _to.
    QTest::newRow("contractor") << QJsonObject{{"_from", kA1},
                                               {"_to", "project_contractors/L1"},
                                               {"project_link_id", "projects/P1"},
                                               {"contractor_link_id", "contractors/C1"}}
                                << false << "Yüklenici Ödemesi"
                                << "Kule Yapısı → Demir Usta" << 0.0;
    // When the project id is not in projectList, the project part falls back to the generic word
    // while the contractor name still resolves.
    QTest::newRow("contractor of a project gone") << QJsonObject{{"_from", kA1},
                                                                 {"_to", "project_contractors/L1"},
                                                                 {"project_link_id", "projects/gone"},
                                                                 {"contractor_link_id", "contractors/C1"}}
                                                  << false << "Yüklenici Ödemesi"
                                                  << "Proje → Demir Usta" << 0.0;
    // The second tag selects the expense category shown after the project name. "yakit" maps to a
    // named category.
    QTest::newRow("project expense") << QJsonObject{{"_from", kA1},
                                                    {"_to", "projects/P1"},
                                                    {"tags", QJsonArray{"expense", "yakit"}}}
                                     << false << "Proje Masrafı"
                                     << "Kule Yapısı • Yakıt" << 0.0;
    // A tag with no known category falls back to "Diğer" while the title stays the same.
    QTest::newRow("expense of no category")
        << QJsonObject{{"_from", kA1}, {"_to", "projects/P1"}, {"tags", QJsonArray{"expense", "benzin"}}}
        << false << "Proje Masrafı"
        << "Kule Yapısı • Diğer" << 0.0;
    QTest::newRow("general expense") << QJsonObject{{"_from", kA1}, {"_to", "accounts/other_expenses"}}
                                     << false << "Gider"
                                     << "Genel Giderler Hesabı" << 0.0;
    // Only from_balance is given. Since A1 is _from, 12.5 is the balance.
    QTest::newRow("transfer") << QJsonObject{{"_from", kA1}, {"_to", "accounts/B"}, {"from_balance", 12.5}}
                              << false << "Hesaplar Arası Transfer"
                              << "B Bankası" << 12.5;
    // The source account is not in accountsList, so the line is empty rather than a placeholder.
    QTest::newRow("transfer in from an unknown account")
        << QJsonObject{{"_from", "accounts/X"}, {"_to", kA1}} << true << "Hesaplar Arası Transfer"
        << "" << 0.0;
    // A source outside the known kinds is read as an income, and the line repeats the title.
    QTest::newRow("other collection") << QJsonObject{{"_from", "claims/x"}, {"_to", kA1}} << true << "Gelir"
                                      << "Gelir" << 0.0;
}

void TestAccountLedger::transactionRows()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, incoming);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(double, balance);

    // counterpartLine reads the global name lists, so they are filled again for every data row.
    fillNameLists();
    const LedgerModel entry = LedgerModel::fromJson(json);
    QCOMPARE(AccountTransaction::isIncoming(entry, kA1), incoming);
    QCOMPARE(AccountTransaction::title(entry, kA1), title);
    QCOMPARE(AccountTransaction::counterpartLine(entry, kA1), line);
    QCOMPARE(AccountTransaction::balanceAfter(entry, kA1), balance);
}

// Checks the edit window's title and the flags that editTitle, isTransfer and isExpense derive
// from a record alone, without any account. An account-to-account record is a transfer. Only a
// record tagged "expense" is an expense, so a general expense to other_expenses and an employee
// payment both fall to the generic title.
void TestAccountLedger::editTitlesAndFlags_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<bool>("expense");

    QTest::newRow("expense") << QJsonObject{{"_from", kA1},
                                            {"_to", "projects/P1"},
                                            {"tags", QJsonArray{"expense"}}}
                             << "Masraf Düzenle" << false << true;
    QTest::newRow("transfer") << QJsonObject{{"_from", kA1}, {"_to", "accounts/B"}} << "Transfer Düzenle"
                              << true << false;
    QTest::newRow("income") << QJsonObject{{"_from", "accounts/other_revenues"}, {"_to", kA1}}
                            << "İşlem Düzenle" << false << false;
    QTest::newRow("general expense") << QJsonObject{{"_from", kA1}, {"_to", "accounts/other_expenses"}}
                                     << "İşlem Düzenle" << false << false;
    QTest::newRow("employee") << QJsonObject{{"_from", kA1}, {"_to", "employees/E1"}} << "İşlem Düzenle"
                              << false << false;
}

void TestAccountLedger::editTitlesAndFlags()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, title);
    QFETCH(bool, transfer);
    QFETCH(bool, expense);

    const LedgerModel entry = LedgerModel::fromJson(json);
    QCOMPARE(AccountTransaction::editTitle(entry), title);
    QCOMPARE(AccountTransaction::isTransfer(entry), transfer);
    QCOMPARE(AccountTransaction::isExpense(entry), expense);
}

void TestAccountLedger::summarySumsOnFixtures()
{
    // Records the service refuses: one without a currency, one from the account to itself, and an
    // archived one.
    const QList<std::shared_ptr<LedgerModel>> records{
        record({{"_from", "accounts/other_revenues"}, {"_to", kA1}, {"value", 40}}),
        record({{"_from", kA1}, {"_to", kA1}, {"value", 7}, {"currency", "TRY"}}),
        record(
            {{"_from", kA1}, {"_to", "employees/E1"}, {"value", 5}, {"currency", "TRY"}, {"archived", true}}),
        record({{"_from", kA1}, {"_to", "employees/E1"}, {"value", 3}, {"currency", "USD"}}),
    };
    // Worked sums in TRY: the record without a currency counts under TRY, and the
    // account-to-itself record counts on both sides, so incomes are 40 + 7 = 47, all "other", and
    // expenses are 7. The archived 5 is left out. The total is 47 − 7 = 40.
    const AccountSummarySums lira = AccountSummarySums::of(records, kA1, "TRY");
    QCOMPARE(lira.incomes, Money::fromDouble(47.0));
    QCOMPARE(lira.otherIncomes, Money::fromDouble(47.0));
    QCOMPARE(lira.expenses, Money::fromDouble(7.0));
    QCOMPARE(lira.otherExpenses, Money::fromDouble(7.0));
    QCOMPARE(lira.personnelExpenses, Money::fromDouble(0.0));
    QCOMPARE(lira.total(), Money::fromDouble(40.0));
    // Only the USD personnel payment of 3 counts in dollars, so there are no incomes and the total
    // is 0 − 3 = −3.
    const AccountSummarySums dollars = AccountSummarySums::of(records, kA1, "USD");
    QCOMPARE(dollars.incomes, Money::fromDouble(0.0));
    QCOMPARE(dollars.personnelExpenses, Money::fromDouble(3.0));
    QCOMPARE(dollars.total(), Money::fromDouble(-3.0));
}

void TestAccountLedger::serviceRecordsRowsAndSummary()
{
    // A fixed clock makes the page open on the scenario's December.
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;

    AccountTransactionsWidget transactions(observed(account, scenario.a1), ledgers);
    // The tester checks the model's consistency while it fills and while the currency filter
    // resets it.
    QAbstractItemModelTester tester(transactions.model());
    transactions.resize(700, 900);
    transactions.show();
    // The scenario's month list holds nine records: eight in TRY, shown by default, and one in
    // USD.
    QVERIFY(waitUntil([&] { return transactions.model()->rowCount() == 8; }));
    QVERIFY(!transactions.state().loading().value());
    // Newest first: row 0 is the latest transfer and row 7 is the oldest income, whose balance
    // after it is 1000.
    const QStringList expected{"Hesaplar Arası Transfer", "Gider", "Proje Masrafı", "Yüklenici Ödemesi",
                               "Personel Ödemesi",        "Gelir", "Proje Ödemesi", "Gelir"};
    QCOMPARE(titles(transactions.model(), scenario.a1), expected);
    const LedgerModel &transfer = *transactions.model()->record(0);
    QCOMPARE(AccountTransaction::counterpartLine(transfer, scenario.a1), QStringLiteral("B Bankası"));
    QCOMPARE(AccountTransaction::balanceAfter(transfer, scenario.a1), transfer.fromBalance.toDouble());
    const LedgerModel &income = *transactions.model()->record(7);
    QCOMPARE(AccountTransaction::balanceAfter(income, scenario.a1), 1000.0);
    QCOMPARE(AccountTransaction::counterpartLine(*transactions.model()->record(3), scenario.a1),
             QStringLiteral("Kule Yapısı → Demir Usta"));

    // The currency filters what is loaded, without a request.
    fixture.recorder().clear();
    // The test sets the box's code and emits codeChosen itself, since the page reacts to that
    // signal.
    transactions.currencyBox()->setCode("USD");
    Q_EMIT transactions.currencyBox()->codeChosen("USD");
    QCOMPARE(transactions.model()->rowCount(), 1);
    QCOMPARE(titles(transactions.model(), scenario.a1), QStringList{"Personel Ödemesi"});
    // The short wait gives a stray request time to be recorded before the test checks that none
    // was sent.
    QTest::qWait(50);
    QVERIFY(filterVars(fixture).isEmpty());

    // The editor opens with the kind's title and flags.
    const auto find = [&](const QString &to) {
        for (const auto &entry : ledgers.value())
            if (entry->to.toString() == to)
                return entry;
        return std::shared_ptr<LedgerModel>();
    };
    transactions.editLedger(find(scenario.b));
    auto *edit = fixture.topForm<LedgerEdit>();
    QVERIFY(edit);
    // A transfer opens swappable, with both ends editable.
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Transfer Düzenle"));
    QVERIFY(edit->state().flags().swappable);
    QVERIFY(edit->state().flags().sourceEnabled);
    QVERIFY(edit->state().flags().targetEnabled);
    transactions.editLedger(find(scenario.p1));
    edit = fixture.topForm<LedgerEdit>();
    // An expense keeps its source fixed and cannot be swapped.
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Masraf Düzenle"));
    QVERIFY(edit->state().flags().isExpense);
    QVERIFY(!edit->state().flags().sourceEnabled);
    QVERIFY(!edit->state().flags().swappable);

    // The summary over the same list, in TRY and in USD: it takes the month the transactions show,
    // loaded and current, without a load of its own.
    AccountSummaryWidget summary(account, ledgers);
    summary.show();
    QVERIFY(waitUntil([&] { return summary.state().loader().isLoaded().value(); }));
    QVERIFY(!summary.state().loading().value());
    QCOMPARE(filterVars(fixture).size(), 0);
    // The cards are read only after refresh.
    summary.refresh();
    // Worked TRY figures: the total is 1520 − 800 = 720. Incomes are 500 from projects plus 1020
    // other. Expenses are 300 personnel + 200 contractor + 150 project expense + 150 other = 800.
    QCOMPARE(figureTexts(summary.balanceCard()),
             (QStringList{"Toplam", money(720, "TRY"), "Gelirler: " + money(1520, "TRY"),
                          "Giderler: " + money(800, "TRY")}));
    QCOMPARE(figureTexts(summary.incomeCard()),
             (QStringList{"Gelirler", money(1520, "TRY"), "Proje Gelirleri: " + money(500, "TRY"),
                          "Diğer Gelirler: " + money(1020, "TRY")}));
    QCOMPARE(figureTexts(summary.expenseCard()),
             (QStringList{"Giderler", money(800, "TRY"), "Personel Giderleri: " + money(300, "TRY"),
                          "Yüklenici Giderleri: " + money(200, "TRY"),
                          "Proje Masraf Giderleri: " + money(150, "TRY"),
                          "Diğer Giderler: " + money(150, "TRY")}));
    summary.currencyBox()->setCode("USD");
    Q_EMIT summary.currencyBox()->codeChosen("USD");
    summary.refresh();
    // In USD there is no income and a personnel expense of 999, so the headline is −999, the first
    // balance figure is 0 and the first expense figure is 999.
    QCOMPARE(summary.balanceCard()->headline()->text(), money(-999, "USD"));
    QCOMPARE(summary.balanceCard()->figures().at(0)->amount()->text(), money(0, "USD"));
    QCOMPARE(summary.expenseCard()->figures().at(0)->amount()->text(), money(999, "USD"));
}

void TestAccountLedger::rowAmountsKeepTheirSign_data()
{
    // Each row puts A1 at the end that incoming selects, books the record in December, and checks
    // the shown amount, its colour and the change in A1's running balance. The value keeps its
    // sign: a negative income lowers the balance and a negative expense raises it.
    QTest::addColumn<QJsonObject>("json"); // besides the account's end
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<QString>("amount"); // as the row shows it
    QTest::addColumn<bool>("raises");    // green; else red
    QTest::addColumn<double>("change");  // of the running balance

    const QJsonObject revenues{{"_from", "accounts/other_revenues"}};
    const QJsonObject expenses{{"_to", "accounts/other_expenses"}};
    // Copies the base object and adds each key of more, with later keys overwriting earlier ones.
    const auto with = [](QJsonObject record, const QJsonObject &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            record.insert(it.key(), it.value());
        return record;
    };
    // A −750 income shows "-₺750.00" in red and moves the balance by −750.
    QTest::newRow("income correction")
        << with(revenues, {{"value", -750}}) << true << "-₺750.00" << false << -750.0;
    // A −40 expense out of A1 shows "-$40.00" in green and raises the balance by 40.
    QTest::newRow("expense correction in dollars")
        << with(expenses, {{"value", -40}, {"currency", "USD"}}) << false << "-$40.00" << true << 40.0;
    QTest::newRow("income") << with(revenues, {{"value", 750}}) << true << "₺750.00" << true << 750.0;
    QTest::newRow("expense in dollars")
        << with(expenses, {{"value", 40}, {"currency", "USD"}}) << false << "$40.00" << false << -40.0;
}

// A record stored through the service shows on the account's transaction list with its amount's own
// sign, green when it raises the account's balance and red when it lowers it, whatever its direction:
// a correction of an income lowers the balance, one of an expense raises it.
void TestAccountLedger::rowAmountsKeepTheirSign()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, incoming);
    QFETCH(QString, amount);
    QFETCH(bool, raises);
    QFETCH(double, change);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    // A1 goes on the receiving end for incoming rows and on the paying end otherwise.
    json.insert(incoming ? "_to" : "_from", scenario.a1);
    // A record with no currency is expected under TRY, which the page shows by default, so only
    // other currencies switch the box.
    const QString currency = json.value("currency").toString(QStringLiteral("TRY"));
    // book stores the record on 12 December through the service and returns the stored object. An
    // empty id means the write failed.
    const QString id = scenario.book(json, LedgerScenario::december(12)).value("_id").toString();
    QVERIFY(!id.isEmpty());

    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountTransactionsWidget transactions(observed(account, scenario.a1), ledgers);
    transactions.resize(700, 900);
    transactions.show();
    // The window must be exposed before grab renders real pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&transactions));
    QVERIFY(waitUntil(
        [&] { return !transactions.state().loading().value() && transactions.model()->rowCount() > 0; }));
    if (currency != u"TRY") {
        transactions.currencyBox()->setCode(currency);
        Q_EMIT transactions.currencyBox()->codeChosen(currency);
    }
    // The currency switch rebuilds the model, so the test waits until the new record has a row.
    QVERIFY(waitUntil([&] { return transactions.model()->rowOf(id) >= 0; }));
    const int row = transactions.model()->rowOf(id);
    const LedgerModel &entry = *transactions.model()->record(row);
    QCOMPARE(AccountTransaction::raisesBalance(entry, scenario.a1), raises);
    QCOMPARE(AccountTransactionRow::amountText(entry, currency), amount);
    // The running balance moves as the colour says.
    const std::shared_ptr<LedgerModel> before = transactions.model()->record(row + 1);
    const double previous = before ? AccountTransaction::balanceAfter(*before, scenario.a1) : 0.0;
    QCOMPARE(AccountTransaction::balanceAfter(entry, scenario.a1) - previous, change);

    // On screen: the amount's line in the one colour.
    QListView *list = transactions.listView();
    const QRect rect = list->visualRect(transactions.model()->index(row));
    // The row must lie wholly inside the viewport, or grab would capture a clipped or empty area.
    QVERIFY(list->viewport()->rect().contains(rect));
    const QImage image = list->viewport()->grab(rect).toImage();
    const auto [green, red] = greenAndRed(image);
    // Requires more than 20 pixels of the expected colour and none of the other, so a row that
    // mixes colours fails. The message gives both counts.
    QVERIFY2(raises ? green > 20 && red == 0 : red > 20 && green == 0,
             qPrintable(QStringLiteral("green %1, red %2").arg(green).arg(red)));
    if (QByteArray(QTest::currentDataTag()) == "income correction")
        QVERIFY(image.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/account_row_income_correction.png")));
}

void TestAccountLedger::menuFollowsRights()
{
    RecordObservable<AccountModel> account;
    // The account and list are set by hand with no fixture, so no load is involved and row 0 is
    // the single transfer.
    account.set(named<AccountModel>(kA1, "a1"));
    RecordList<LedgerModel> ledgers;
    ledgers.replaceAll({record({{"_id", "ledger/1"}, {"_from", kA1}, {"_to", "accounts/B"}, {"value", 5}})});
    AccountTransactionsWidget transactions(account, ledgers);

    QMenu *menu = transactions.showContextMenu(0, QPoint(10, 10));
    QVERIFY(menu);
    // With the default roles both entries show. menuRow holds the row while the menu is open and
    // returns to −1 when it closes.
    QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Sil"}));
    QCOMPARE(transactions.menuRow(), 0);
    menu->close();
    QCOMPARE(transactions.menuRow(), -1);

    // The edit role alone shows only "Düzenle", the delete role alone shows only "Sil", and with
    // neither role showContextMenu returns null instead of an empty menu.
    setUserRoles({"accounting_edit_records"});
    menu = transactions.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), QStringList{"Düzenle"});
    menu->close();
    setUserRoles({"accounting_delete_records"});
    menu = transactions.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), QStringList{"Sil"});
    menu->close();
    setUserRoles({"x"});
    QVERIFY(!transactions.showContextMenu(0, QPoint(10, 10)));
}

void TestAccountLedger::deleteNamesWhatGoes_data()
{
    // Each value picks the scenario record of that amount. Expense records share one title and
    // question, and so do the three kinds of payment.
    QTest::addColumn<double>("value"); // the scenario's entry of this value
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    const QString expense = QStringLiteral("Bu masrafı silmek istediğinizden emin misiniz?");
    const QString payment = QStringLiteral("Bu ödemeyi silmek istediğinizden emin misiniz?");
    QTest::newRow("project expense") << 150.0 << "Masraf Sil" << expense;
    QTest::newRow("general expense") << 50.0 << "Masraf Sil" << expense;
    QTest::newRow("income") << 1000.0 << "Gelir Sil"
                            << "Bu geliri silmek istediğinizden emin misiniz?";
    QTest::newRow("transfer") << 100.0 << "Transfer Sil"
                              << "Bu transferi silmek istediğinizden emin misiniz?";
    QTest::newRow("employee payment") << 300.0 << "Ödeme Sil" << payment;
    QTest::newRow("project payment") << 500.0 << "Ödeme Sil" << payment;
    QTest::newRow("contractor payment") << 200.0 << "Ödeme Sil" << payment;
}

void TestAccountLedger::deleteNamesWhatGoes()
{
    QFETCH(double, value);
    QFETCH(QString, title);
    QFETCH(QString, question);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountTransactionsWidget transactions(observed(account, scenario.a1), ledgers);
    transactions.show();
    QVERIFY(waitUntil([&] { return transactions.model()->rowCount() == 8; }));
    std::shared_ptr<LedgerModel> entry;
    // The loop keeps the last record with a matching value, so these tests rely on each value
    // appearing once among the eight rows.
    for (const std::shared_ptr<LedgerModel> &shown : transactions.model()->records())
        if (shown->value.toDouble() == value)
            entry = shown;
    QVERIFY(entry);

    QPointer<DeleteConfirmDialog> dialog = transactions.archiveTask(entry);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
    // Both the title and the question must appear among the dialog's labels. On failure the
    // message lists every label text.
    QVERIFY2(texts.contains(title) && texts.contains(question), qPrintable(texts.join(" | ")));
    if (QByteArray(QTest::currentDataTag()) == "transfer")
        dialog->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/delete_transfer.png"));
    // Cancelling closes and frees the dialog, which the QPointer turns into null, and sends no
    // archive request.
    dialog->cancelButton()->click();
    QVERIFY(waitUntil([&] { return !dialog; }));
    QVERIFY(fixture.requests("ledger.archive").isEmpty());
}

void TestAccountLedger::deleteArchivesAndReloads_data()
{
    QTest::addColumn<QStringList>("subUserRoles");
    QTest::addColumn<bool>("archived");
    // An empty role list keeps the fixture's default user. The other rows act as a sub-user with
    // the given roles.
    QTest::newRow("manager") << QStringList{} << true;
    QTest::newRow("sub-user with the delete key")
        << QStringList{"menu_access_accounting", "accounting_delete_records"} << true;
    QTest::newRow("sub-user without it: refused") << QStringList{"menu_access_accounting"} << false;
}

void TestAccountLedger::deleteArchivesAndReloads()
{
    QFETCH(QStringList, subUserRoles);
    QFETCH(bool, archived);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    if (!subUserRoles.isEmpty())
        actAsSubUser(fixture.service(), fixture.domain(), subUserRoles);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountTransactionsWidget transactions(observed(account, scenario.a1), ledgers);
    transactions.show();
    QVERIFY(waitUntil([&] { return transactions.model()->rowCount() == 8; }));
    const std::shared_ptr<LedgerModel> first = transactions.model()->record(0);
    // Keeps a copy of the record's JSON so the test can check later that the shared instance was
    // never changed.
    const QJsonObject before = first->toJson();

    // "İptal" leaves the record alone.
    QPointer<DeleteConfirmDialog> dialog = transactions.archiveTask(first);
    dialog->cancelButton()->click();
    QVERIFY(waitUntil([&] { return !dialog; }));
    QVERIFY(fixture.requests("ledger.archive").isEmpty());

    fixture.recorder().clear();
    // The recorder is cleared so that only the load that follows the delete is counted below.
    dialog = transactions.archiveTask(first);
    dialog->deleteButton()->click();
    // The archive request is sent whatever the roles are. Whether it takes effect is the service's
    // answer.
    QVERIFY(waitUntil([&] { return !fixture.requests("ledger.archive").isEmpty(); }));
    if (archived) {
        // An accepted archive reloads the month, leaving seven rows once loading ends.
        QVERIFY(waitUntil([&] {
            return transactions.model()->rowCount() == 7 && !transactions.state().loading().value();
        }));
    } else {
        // Refused: no reload, the row stays as it was.
        QTest::qWait(300);
        QVERIFY(filterVars(fixture).isEmpty());
        QCOMPARE(transactions.model()->rowCount(), 8);
        QCOMPARE(transactions.model()->record(0), first);
    }
    // The list's instance, which other screens share, is never marked; a reload replaces it.
    QCOMPARE(first->toJson(), before);
    const QList<RecordedRequest> archives = fixture.requests("ledger.archive");
    QCOMPARE(archives.size(), 1);
    // Exactly one request was made, naming only the row's id, and the stored record's archived
    // flag follows the service's decision.
    QCOMPARE(archives.at(0).data.value("ids").toArray(), QJsonArray{first->id});
    QCOMPARE(fixture.storedRecord(first->id.toString()).value("archived").toBool(), archived);
}

void TestAccountLedger::monthWindowAndPushes()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountMonthState state(AccountMonthState::Kind::Transactions, observed(account, scenario.a1), ledgers);
    state.setMonth(QDateTime(QDate(2024, 12, 15), QTime(0, 0)));
    // This list is not filtered by currency, so it holds all nine of the month's records.
    QVERIFY(waitUntil([&] { return ledgers.size() == 9 && !state.loading().value(); }));
    const QList<QJsonObject> sent = filterVars(fixture);
    QCOMPARE(sent.size(), 1);
    // Exactly one load was sent, with fixed startdate and enddate values and the account's id.
    QCOMPARE(sent.at(0).value("startdate").toDouble(), 1733000400000.0);
    QCOMPARE(sent.at(0).value("enddate").toDouble(), 1735678800000.0);
    QCOMPARE(sent.at(0).value("id").toString(), scenario.a1);

    // Pushed records are applied to the month without a load: a November one changes nothing, an
    // archived December one the list does not hold changes nothing either.
    fixture.recorder().clear();
    // This record is dated before the loaded month, so the page ignores its push.
    auto november =
        record({{"_id", "ledger/n"},
                {"_from", scenario.a1},
                {"_to", scenario.b},
                {"date", double(QDateTime(QDate(2024, 11, 30), QTime(23, 0)).toMSecsSinceEpoch())}});
    ledgerChanges().announce({november});
    // This one is archived and not in the list, so its push has nothing to remove.
    auto december = record({{"_id", "ledger/d"},
                            {"_from", scenario.b},
                            {"_to", scenario.a1},
                            {"date", double(LedgerScenario::december(1))},
                            {"archived", true}});
    ledgerChanges().announce({december});
    QCOMPARE(ledgers.size(), 9);

    // A back-dated write moves the later running balances: its push frame joins the list, no load.
    scenario.book({{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 1}},
                  LedgerScenario::december(1) - 3600000);
    QCOMPARE(ledgers.size(), 10);
    QVERIFY(!state.loading().value());
    QTest::qWait(200);
    QCOMPARE(filterVars(fixture).size(), 0);
}

void TestAccountLedger::pushesApplyWithoutLoading_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("new entry mid-month") << "new";
    QTest::newRow("new entry in another currency") << "usd";
    QTest::newRow("deleted entry") << "delete";
    QTest::newRow("amount edited") << "amount";
    QTest::newRow("edited into November") << "november";
    QTest::newRow("another account's entry") << "other";
    QTest::newRow("new entry in November") << "before";
}

// A pushed write changes the rows it touches and the running balances after them, without a load
// and without emptying the list; the rows in sight and the row whose menu is open stay; the page
// then shows what a fresh load of the month shows. The service pushes only the write's own entries,
// so they alone must do, also for an entry of an earlier month (it moves every balance of the month);
// the same frames handled again change nothing.
void TestAccountLedger::pushesApplyWithoutLoading()
{
    QFETCH(QString, change);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountTransactionsWidget page(observed(account, scenario.a1), ledgers);
    QAbstractItemModelTester tester(page.model());
    // A short page makes the eight rows overflow, so the list can scroll. The next check confirms
    // it does.
    page.resize(700, 300);
    page.show();
    QVERIFY(waitUntil([&] { return page.model()->rowCount() == 8 && !page.state().loading().value(); }));

    // The oldest rows in sight (the 4th of December at the top), the menu open on the 1st's; the rows
    // that change lie above them.
    QListView *list = page.listView();
    QScrollBar *bar = list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Scrolled to the bottom, the oldest rows are in sight. Every change below lies above them, so
    // keeping the top row shows that the scroll position survived the update.
    bar->setValue(bar->maximum());
    const auto topId = [&] {
        return list->indexAt(QPoint(1, 1)).data(CurrencyLedgerModel::IdRole).toString();
    };
    const QString top = topId();
    const QString opened = page.model()->record(7)->id.toString();
    // The menu is opened on row 7, the oldest. menuRow must still point to that record after rows
    // are inserted or removed above it.
    QMenu *menu = page.showContextMenu(7, list->mapToGlobal(QPoint(10, 10)));
    QVERIFY(menu);
    bool emptied = false;
    QObject watch;
    // Sets the flag if the list is ever empty at any change, which would mean a clear-and-reload
    // rather than an update in place.
    ledgers.listen(&watch, [&] { emptied |= ledgers.isEmpty(); });

    // Returns the first record in the list dated on that day of the month, or null if there is
    // none.
    const auto entryOn = [&](int day) {
        for (const auto &entry : ledgers.value()) {
            if (QDateTime::fromMSecsSinceEpoch(qint64(entry->date.toDouble())).date().day() == day)
                return entry;
        }
        return std::shared_ptr<LedgerModel>();
    };
    fixture.recorder().clear();
    // Push frames are held so the test can first feed only the write's own records and then
    // release everything.
    socketChannel().holdFrames(true);
    QStringList own;
    // Writes a record from other_revenues into A1 through the fixture. The immediately called
    // lambda adds the date to the extra fields; the date is sent as a one-element array.
    const auto income = [&](double value, const QString &currency, qint64 date,
                            const QJsonObject &extra = {}) {
        return fixture.write("ledger",
                             {{"_from", "accounts/other_revenues"},
                              {"_to", scenario.a1},
                              {"value", value},
                              {"currency", currency}},
                             [&] {
                                 QJsonObject data = extra;
                                 data.insert("date", QJsonArray{double(date)});
                                 return data;
                             }());
    };
    // 5 December plus five hours, so the record lands between existing December rows.
    const qint64 dec5Evening = LedgerScenario::december(5) + 5 * 3600000;
    const qint64 nov20 = QDateTime(QDate(2024, 11, 20), QTime(12, 0)).toMSecsSinceEpoch();
    if (change == u"new") {
        own << income(40, "TRY", dec5Evening).value("_id").toString();
    } else if (change == u"usd") {
        own << income(40, "USD", dec5Evening).value("_id").toString();
    } else if (change == u"before") {
        own << income(40, "TRY", nov20).value("_id").toString();
    } else if (change == u"other") {
        own << fixture
                   .write("ledger",
                          {{"_from", scenario.b},
                           {"_to", "accounts/other_expenses"},
                           {"value", 5},
                           {"currency", "TRY"}},
                          {{"date", QJsonArray{double(dec5Evening)}}})
                   .value("_id")
                   .toString();
    } else if (change == u"delete") {
        // The deleted record's id goes in own so that its frame is the one picked out.
        own << entryOn(7)->id.toString();
        TestClient client(fixture.service().url(), fixture.token());
        QVERIFY(client.run("ledger.archive", {{"ids", QJsonArray{own.first()}}}).errorCode().isEmpty());
    } else {
        // For "amount" and "november" a new record replaces the 7 December one. It has 35 on the
        // same date, or 20 on 20 November. own then holds the old id first and the new id last.
        const std::shared_ptr<LedgerModel> old = entryOn(7);
        own << old->id.toString();
        const qint64 date = change == u"amount" ? qint64(old->date.toDouble()) : nov20;
        own << income(change == u"amount" ? 35 : 20, "TRY", date, {{"replaces", QJsonArray{old->id}}})
                   .value("_id")
                   .toString();
    }
    // The wait uses the last id because that is the write's newest record, whose frame arrives
    // after it is stored.
    QVERIFY(waitUntil([&] { return socketChannel().heldFrames().filter(own.last()).size() > 0; }));

    // The write's own records alone, as the service pushes them first.
    PushDispatch::handleFrame(frameOf(socketChannel().heldFrames(), own));
    QCOMPARE(balanceRows(ledgers, scenario.a1), loadedDecember(scenario.a1));
    // Clearing here drops the load loadedDecember has just sent, so the check below counts only
    // the page's own loads.
    fixture.recorder().clear();
    // Then everything the service pushed, the write's own entries once more among it.
    socketChannel().holdFrames(false);
    // Releasing the frames handles the write's records a second time. They must change nothing and
    // must not start a load.
    QCOMPARE(filterVars(fixture).size(), 0);
    QVERIFY(!emptied);
    QVERIFY(!page.state().loading().value());
    QCOMPARE(topId(), top);
    // The menu row may have shifted, but it must still name the record it was opened on.
    QCOMPARE(page.model()->record(page.menuRow())->id.toString(), opened);
    // loadedDecember loads again here, after the load count has already been checked.
    QCOMPARE(balanceRows(ledgers, scenario.a1), loadedDecember(scenario.a1));
    menu->close();
}

void TestAccountLedger::latePushCountsOnce_data()
{
    // Both rows write a November record that moves every December running balance of A1 and of E1.
    // One row writes it new. The other books it before the pages load and archives it while frames
    // are held.
    QTest::addColumn<bool>("archived");

    QTest::newRow("entry booked in November") << false;
    QTest::newRow("November entry deleted") << true;
}

// On PostgreSQL every push of a write is relayed, and may reach the program after a load of the
// month that counts the write already. The pages that move their rows by pushed entries (an
// account's month, an employee's month) then leave them as that load showed them.
void TestAccountLedger::latePushCountsOnce()
{
    QFETCH(bool, archived);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    // Out of the account into the employee: both months start from it.
    const QJsonObject november{{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 40}};
    const qint64 nov20 = QDateTime(QDate(2024, 11, 20), QTime(12, 0)).toMSecsSinceEpoch();
    const QString earlier = archived ? scenario.book(november, nov20).value("_id").toString() : QString();

    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountMonthState accountMonth(AccountMonthState::Kind::Transactions, observed(account, scenario.a1),
                                   ledgers);
    accountMonth.setMonth(Clock::now());
    QObject employeePage;
    // The employee's month uses its own loader, with employeePage as the parent that owns it.
    MonthLoader *employeeMonth = EmployeeMonth::loader(scenario.e1, &employeePage);
    employeeMonth->setMonth(Clock::now());
    // True while either month is loading, so the waits cover both pages.
    const auto loading = [&] { return accountMonth.loading().value() || employeeMonth->isLoading().value(); };
    QVERIFY(waitUntil([&] { return !loading(); }));
    QVERIFY(!ledgers.isEmpty());
    QVERIFY(!employeeMonth->records().isEmpty());

    socketChannel().holdFrames(true);
    QString written = earlier;
    if (archived)
        QVERIFY(fixture.archiveLedger({earlier}));
    else
        written =
            fixture.write("ledger", november, {{"date", QJsonArray{double(nov20)}}}).value("_id").toString();
    QVERIFY(waitUntil([&] { return !socketChannel().heldFrames().filter(written).isEmpty(); }));
    // Both months load again and count the write; then its push arrives.
    accountMonth.loadLedgers();
    employeeMonth->load();
    QVERIFY(waitUntil([&] { return !loading(); }));
    socketChannel().holdFrames(false);

    QVERIFY(!loading());
    // Each page's balances must equal a fresh load of December through that page's own query and
    // key, so the late push must not apply the write a second time.
    QCOMPARE(LedgerScenario::monthBalances(ledgers.value()),
             LedgerScenario::freshDecember(AccountMonthState::monthQuery(), "id", scenario.a1));
    QCOMPARE(LedgerScenario::monthBalances(employeeMonth->records()),
             LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1));
}

void TestAccountLedger::summaryFollowsPushes()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountSummaryWidget summary(observed(account, scenario.a1), ledgers);
    summary.show();
    QVERIFY(waitUntil([&] { return ledgers.size() == 9 && !summary.state().loading().value(); }));
    // The cards fill without an explicit refresh, so the headline is polled until it reaches 720.
    QTRY_COMPARE(summary.balanceCard()->headline()->text(), money(720, "TRY"));

    // A booking made elsewhere shows at once, without another load; one of another month does not.
    fixture.recorder().clear();
    // A December income of 80 moves the total from 720 to 800 and other incomes from 1020 to 1100.
    // The November booking of 5 falls outside the month and changes neither.
    scenario.book({{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 80}},
                  LedgerScenario::december(14));
    scenario.book({{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 5}},
                  QDateTime(QDate(2024, 11, 14), QTime(12, 0)).toMSecsSinceEpoch());
    QTRY_COMPARE(summary.balanceCard()->headline()->text(), money(800, "TRY"));
    QCOMPARE(summary.incomeCard()->figures().at(1)->amount()->text(), money(1100, "TRY"));
    QCOMPARE(filterVars(fixture).size(), 0);
}

void TestAccountLedger::lateReplyOfEarlierMonthIgnored()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    // November gets a record, so its reply would hold data that could overwrite December's.
    scenario.book({{"_from", scenario.a1}, {"_to", scenario.b}, {"value", 7}},
                  QDateTime(QDate(2024, 11, 10), QTime(12, 0)).toMSecsSinceEpoch());
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountMonthState state(AccountMonthState::Kind::Transactions, observed(account, scenario.a1), ledgers);

    // November's reply is held past December's: December stays.
    fixture.proxy().holdAction("collection.filter");
    state.setMonth(QDateTime(QDate(2024, 11, 5), QTime(0, 0)));
    QVERIFY(waitUntil([&] { return fixture.proxy().heldCount() == 1; }));
    fixture.proxy().stopHolding("collection.filter");
    state.setMonth(QDateTime(QDate(2024, 12, 5), QTime(0, 0)));
    QVERIFY(waitUntil([&] { return ledgers.size() == 9 && !state.loading().value(); }));
    // The held November reply arrives only now. After the wait the list still holds December's
    // nine records and the month start stays at 1 December, so a reply for a month no longer
    // chosen is dropped.
    fixture.proxy().releaseAll();
    QTest::qWait(300);
    QCOMPARE(ledgers.size(), 9);
    QCOMPARE(state.loader().monthStart().date(), QDate(2024, 12, 1));
}

void TestAccountLedger::summaryWithoutServiceAwaitsFigures()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    RecordList<LedgerModel> ledgers;
    AccountSummaryWidget summary(observed(account, scenario.a1), ledgers);
    summary.show();
    QVERIFY(waitUntil([&] { return ledgers.size() == 9 && !summary.state().loading().value(); }));
    summary.refresh();
    QCOMPARE(summary.balanceCard()->headline()->text(), money(720, "TRY"));
    // With the service reachable the cards show figures and are not waiting.
    QVERIFY(!summary.balanceCard()->isAwaitingService());

    fixture.cutOffService();
    summary.monthSelector()->previousMonth();
    // After the cut-off the previous month's load can only fail, so the wait is longer and ends
    // when the list is empty.
    QVERIFY(waitUntil([&] { return !summary.state().loading().value() && ledgers.isEmpty(); }, 10000));
    summary.refresh();
    // No figure of the month that could not be loaded shows, not even as 0: the cards await them.
    for (const AccountSummary::FiguresCard *card : std::initializer_list<const AccountSummary::FiguresCard *>{
             summary.balanceCard(), summary.incomeCard(), summary.expenseCard()}) {
        QVERIFY(card->isAwaitingService());
        QVERIFY(!card->headline()->isVisibleTo(&summary));
    }
}

void TestAccountLedger::viewsOpenOnFirstRecordsMonth()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    observed(account, scenario.a1);
    const double january = double(QDateTime(QDate(2024, 1, 20), QTime(9, 0)).toMSecsSinceEpoch());
    // The same check runs for both pages: view 0 is the transactions page and view 1 is the
    // summary.
    for (int view = 0; view < 2; ++view) {
        RecordList<LedgerModel> ledgers;
        // The list already holds one January record, so the page opens on January rather than on
        // the clock's December.
        ledgers.replaceAll(
            {record({{"_id", "ledger/j"}, {"_from", scenario.a1}, {"_to", scenario.b}, {"date", january}})});
        fixture.recorder().clear();
        // Declared after ledgers, so the widget is destroyed first, while the list it watches
        // still exists.
        std::unique_ptr<QWidget> widget;
        AccountMonthState *state = nullptr;
        if (view == 0) {
            auto *transactions = new AccountTransactionsWidget(account, ledgers);
            state = &transactions->state();
            widget.reset(transactions);
        } else {
            auto *summary = new AccountSummaryWidget(account, ledgers);
            state = &summary->state();
            widget.reset(summary);
        }
        widget->show();
        // Exactly one load is sent, starting at the start of 1 January.
        QVERIFY(waitUntil([&] { return filterVars(fixture).size() == 1 && !state->loading().value(); }));
        QCOMPARE(state->loader().monthStart().date(), QDate(2024, 1, 1));
        QCOMPARE(filterVars(fixture).at(0).value("startdate").toDouble(),
                 double(QDate(2024, 1, 1).startOfDay().toMSecsSinceEpoch()));
    }
}

void TestAccountLedger::viewsOpenOnTodayWithEmptyList()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    observed(account, scenario.a1);
    RecordList<LedgerModel> ledgers;
    AccountSummaryWidget summary(account, ledgers);
    summary.show();
    QVERIFY(waitUntil([&] { return ledgers.size() == 9; }));
    // With an empty list the summary opens on the clock's month.
    QCOMPARE(summary.state().loader().monthStart().date(), QDate(2024, 12, 1));
    // The summary keeps the service's order; the transactions page sorts newest first.
    QCOMPARE(summary.monthSelector()->displayDate().month(), 12);
    // Emptying the list again makes the transactions page also start from the clock's month
    // instead of from the summary's records.
    ledgers.replaceAll({});
    AccountTransactionsWidget transactions(account, ledgers);
    transactions.show();
    QVERIFY(waitUntil([&] { return transactions.model()->rowCount() == 8; }));
    QCOMPARE(transactions.state().loader().monthStart().date(), QDate(2024, 12, 1));
    // With eight rows loaded, the no-data label must not show.
    QVERIFY(transactions.noData()->isHidden() || !transactions.noData()->isVisible());
}

void TestAccountLedger::pagesFollowLanguage()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    RecordObservable<AccountModel> account;
    observed(account, scenario.a1);
    {
        RecordList<LedgerModel> ledgers;
        AccountSummaryWidget summary(account, ledgers);
        summary.show();
        QVERIFY(waitUntil([&] { return ledgers.size() == 9 && !summary.state().loading().value(); }));
        QTRY_COMPARE(figureLabels(summary.incomeCard()),
                     (QStringList{"Gelirler", "Proje Gelirleri", "Diğer Gelirler"}));
        QCOMPARE(summary.monthSelector()->title(), QStringLiteral("Aralık 2024"));
        // While this object lives the labels are English. The cards relabel by themselves, so the
        // first check polls, and the month title follows too.
        EnglishTables english;
        QTRY_COMPARE(figureLabels(summary.incomeCard()),
                     (QStringList{"Income", "Project Income", "Other Income"}));
        QCOMPARE(figureLabels(summary.balanceCard()), (QStringList{"Total", "Income", "Expenses"}));
        QCOMPARE(figureLabels(summary.expenseCard()),
                 (QStringList{"Expenses", "Employee Expenses", "Contractor Expenses", "Project Expenses",
                              "Other Expenses"}));
        QCOMPARE(summary.monthSelector()->title(), QStringLiteral("December 2024"));
    }
    {
        RecordList<LedgerModel> ledgers;
        AccountTransactionsWidget transactions(account, ledgers);
        transactions.show();
        QVERIFY(waitUntil([&] { return transactions.model()->rowCount() == 8; }));
        // Created after the load, so the month title, the menu entries and the no-data text must
        // switch language without a reload.
        EnglishTables english;
        QCOMPARE(transactions.monthSelector()->title(), QStringLiteral("December 2024"));
        QMenu *menu = transactions.showContextMenu(0, QPoint(10, 10));
        QCOMPARE(visibleEntries(menu), (QStringList{"Edit", "Delete"}));
        menu->close();
        QCOMPARE(transactions.noData()->text(), QStringLiteral("No Data"));
    }
}

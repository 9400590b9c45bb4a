/*
 * Tests the employee account pages against the real service, through a proxy that records requests
 * and can hold replies, with March 2025 as the shown month. EmployeeAccountFigures sums a
 * newest-first list of ledger records for one currency, and the summary shows these figures on its
 * finance card, work and payment calendars and currency box. The employee page, movement list and
 * account pages keep current from pushes. Tests count the program's collection.filter requests
 * that carry Halil's id, to show which actions load a month and which are served from held records
 * and pushes. Several tests stop the service to check that pages show an awaiting note instead of
 * zero figures, and then load by themselves once the service is back.
 */
#include "account_fixture.h"
#include "account_tests.h"
#include "delaying_proxy.h"
#include "english_tables.h"
#include "wait_helpers.h"

#include "accounts/account_month_state.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_account_state.h"
#include "accounts/summary/account_summary_cards.h"
#include "accounts/summary/account_summary_sums.h"
#include "accounts/summary/account_summary_widget.h"
#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_account_state.h"
#include "employees/employee_account_figures.h"
#include "employees/employee_account_summary.h"
#include "employees/employee_account_summary_state.h"
#include "employees/employee_finance_card.h"
#include "employees/employee_profile_state.h"
#include "employees/employee_profile_widget.h"
#include "records/account_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/base_summary_card.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/month_grid.h"
#include "shell/controls/no_data.h"
#include "shell/controls/submiting_form_content.h"
#include "shell/controls/summary_parts.h"
#include "shell/forms/profile_item.h"
#include "shell/home/home.h"
#include "shell/home/offline_mark.h"
#include "shell/mdi/mdi_controller.h"
#include "tallet/tallet_list.h"
#include "tallet/tallet_list_state.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>

#include <optional>
#include <QTest>

namespace {

// An employee id used only in figures records; those records are never sent to the service.
const QString kEmployee = QStringLiteral("employees/E");

// Builds a ledger record from extra; the five fields set here overwrite any of the same name in
// extra.
QJsonObject entry(const QString &key, const QString &from, const QString &to, double value,
                  const QJsonObject &extra = {})
{
    QJsonObject record = extra;
    record.insert("_id", "ledger/" + key);
    record.insert("_key", key);
    record.insert("_from", from);
    record.insert("_to", to);
    record.insert("value", value);
    // The default date falls on 1 March 2025, the day the figures tests check. A row gives its own
    // "date" to move an entry.
    if (!record.contains("date"))
        record.insert("date", EmployeeAccountFixture::at(3, 1, 9));
    return record;
}

// A timesheet entry worth 10 from kEmployee to claims, tagged "tallet". Each shift adds 10 to
// earnings, so three shifts give 30 whether or not their times are readable.
QJsonObject shift(const QString &key, const QString &start, const QString &end, const QString &pause)
{
    return entry(key, kEmployee, "accounts/claims", 10,
                 {{"start_time", start},
                  {"end_time", end},
                  {"break_time", pause},
                  {"from_balance", -10},
                  {"tags", QJsonArray{"tallet"}}});
}

// The month loads of Halil's ledger sent so far (the profile and the home frame load other lists).
QList<RecordedRequest> monthLoads(EmployeeAccountFixture &fixture)
{
    // Picks the filter requests whose vars.employeid is Halil's id.
    QList<RecordedRequest> loads;
    for (const RecordedRequest &request : fixture.requests("collection.filter"))
        if (request.data.value("vars").toObject().value("employeid").toString() == fixture.halil)
            loads.append(request);
    return loads;
}

// The month loads of Halil's ledger whose replies the proxy holds (other pages' loads may be held too).
int heldMonthLoads(EmployeeAccountFixture &fixture)
{
    const DelayingProxy &proxy = fixture.signIn().proxy();
    int held = 0;
    // Adds each comparison's bool, so a matching held request counts as 1.
    for (int i = 0; i < proxy.heldCount(); ++i)
        held +=
            proxy.heldRequest(i).data.value("vars").toObject().value("employeid").toString() == fixture.halil;
    return held;
}

int filterCount(EmployeeAccountFixture &fixture)
{
    return int(monthLoads(fixture).size());
}

// The days of March 2025 that a calendar marks.
QList<int> markedDays(const EmployeeAccountSummaryState &state, bool payments)
{
    // Checks each day 1 to 31. The state's lookups return a record, which is tested here as a
    // bool.
    QList<int> days;
    for (int day = 1; day <= 31; ++day)
        if (payments ? state.hasPayment(QDate(2025, 3, day)) : state.hasTallet(QDate(2025, 3, day)))
            days.append(day);
    return days;
}

QList<QColor> markColours(const std::shared_ptr<LedgerModel> &record, bool payments)
{
    QList<QColor> colours;
    // Collects the marks of that record's day look, in their order.
    for (const MonthGridDay::Mark &mark : EmployeeAccountSummary::dayLook(record, payments).marks)
        colours.append(mark.colour);
    return colours;
}

// Saves the whole window into the screenshot folder, light and dark: fileName holds %1 for "light" or
// "dark".
void saveLightAndDark(SignInFixture &signIn, const QString &fileName)
{
    // Creates the folder, so the save below does not fail on a missing directory.
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    for (const bool dark : {false, true}) {
        settings().setIsDarkMode(dark);
        // Lets the theme change repaint before the grab.
        QTest::qWait(100);
        QVERIFY(signIn.root()->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") +
                                           fileName.arg(dark ? "dark" : "light")));
    }
}

// The summary card that holds `content`.
BaseSummaryCard *cardOf(QWidget *content)
{
    // Walks up the parents to the nearest BaseSummaryCard; returns null when none holds the
    // widget.
    QWidget *widget = content;
    while (widget && !qobject_cast<BaseSummaryCard *>(widget))
        widget = widget->parentWidget();
    return qobject_cast<BaseSummaryCard *>(widget);
}

// The employee's page over home, as the list opens it, on its page selected (the summary when none).
std::unique_ptr<DesktopEmployeesAccount> openPage(Home *home, const QString &employee,
                                                  const QString &selected = QString())
{
    // Parented to home and inset 90 from the left and 60 from the top of home's rect.
    auto page = std::make_unique<DesktopEmployeesAccount>(EmployeeAccountFixture::listed(employee), home);
    page->setGeometry(home->rect().adjusted(90, 60, 0, 0));
    if (!selected.isEmpty())
        page->state().selectedPage().set(selected);
    page->show();
    return page;
}
} // namespace

void TestEmployeeAccount::figures_data()
{
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QList<double>>("sums"); // earnings, payments, opening, normal, overtime
    QTest::addColumn<QString>("workDay");    // the key marking 1 March, or ""
    QTest::addColumn<QString>("paymentDay");

    const QJsonArray tallet{"tallet"};
    // Both entries share the date, and "a" was created first, so it runs first. The opening
    // balance is the first entry's from_balance plus its value: -100 + 100 = 0. Both are tallet
    // entries, and the later one, "b", marks the day.
    QTest::newRow("same date, created first runs first")
        << QJsonArray{entry("a", kEmployee, "accounts/claims", 100,
                            {{"from_balance", -100}, {"created_at", 1}, {"tags", tallet}}),
                      entry("b", kEmployee, "accounts/claims", 200,
                            {{"from_balance", -300}, {"created_at", 2}, {"tags", tallet}})}
        << "TRY" << QList<double>{300, 0, 0, 0, 0} << "b"
        << "";
    // Equal created_at, so the smaller key "a" runs first: -300 + 200 = -100 opening. Had "b" run
    // first, the opening would be -100 + 100 = 0. Neither is tagged, so no day is marked.
    QTest::newRow("equal creation, smaller key runs first")
        << QJsonArray{entry("b", kEmployee, "accounts/claims", 100,
                            {{"from_balance", -100}, {"created_at", 5}}),
                      entry("a", kEmployee, "accounts/claims", 200,
                            {{"from_balance", -300}, {"created_at", 5}})}
        << "TRY" << QList<double>{300, 0, -100, 0, 0} << ""
        << "";
    // "x" has an unreadable end time and "z" a break longer than its span, so only "y" adds hours:
    // 08:00 to 12:00 gives 4.
    QTest::newRow("unreadable or overlong times add nothing")
        << QJsonArray{shift("x", "08:00", "0800", "00:00"), shift("y", "08:00", "12:00", "00:00"),
                      shift("z", "08:00", "09:00", "10:00")}
        // Equal dates and creation times: the larger key is the later entry, so "z" marks the day.
        << "TRY" << QList<double>{30, 0, 0, 4, 0} << "z"
        << "";
    const QJsonArray mixed{
        entry("n", kEmployee, "accounts/claims", 50, {{"from_balance", -50}}),
        entry("u", kEmployee, "accounts/claims", 70, {{"currency", "USD"}, {"from_balance", -70}})};
    // The record without a currency counts under TRY only.
    QTest::newRow("TRY takes records without currency")
        << mixed << "TRY" << QList<double>{50, 0, 0, 0, 0} << ""
        << "";
    QTest::newRow("USD leaves them out") << mixed << "USD" << QList<double>{70, 0, 0, 0, 0} << ""
                                         << "";
    // An empty currency string counts as TRY.
    QTest::newRow("an empty currency is TRY, as in the movement list")
        << QJsonArray{entry("e", kEmployee, "accounts/claims", 30, {{"currency", ""}, {"from_balance", -30}})}
        << "TRY" << QList<double>{30, 0, 0, 0, 0} << ""
        << "";
    // A payment tagged "x" still adds 40 to payments but marks no day.
    QTest::newRow("payment without its tag counts but marks nothing")
        << QJsonArray{entry("p", "accounts/main", kEmployee, 40,
                            {{"to_balance", 40}, {"tags", QJsonArray{"x"}}})}
        << "TRY" << QList<double>{0, 40, 0, 0, 0} << ""
        << "";
    // "late" and "same" share the later date, and "late" has the larger created_at, so "late" is
    // the last entry and marks the day. Its "ledger" tag marks it as "payment" would.
    QTest::newRow("the later-dated, later-created payment marks the day")
        << QJsonArray{entry("early", "accounts/main", kEmployee, 40,
                            {{"to_balance", 40}, {"created_at", 10}, {"tags", QJsonArray{"payment"}}}),
                      entry("late", "accounts/main", kEmployee, 60,
                            {{"to_balance", 100},
                             {"created_at", 1},
                             {"date", EmployeeAccountFixture::at(3, 1, 15)},
                             {"tags", QJsonArray{"ledger"}}}),
                      entry("same", "accounts/main", kEmployee, 5,
                            {{"to_balance", 105},
                             {"created_at", 0},
                             {"date", EmployeeAccountFixture::at(3, 1, 15)},
                             {"tags", QJsonArray{"payment"}}})}
        << "TRY" << QList<double>{0, 105, 0, 0, 0} << ""
        << "late";
}

void TestEmployeeAccount::figures()
{
    QFETCH(QJsonArray, records);
    QFETCH(QString, currency);
    QFETCH(QList<double>, sums);
    QFETCH(QString, workDay);
    QFETCH(QString, paymentDay);

    QList<std::shared_ptr<LedgerModel>> held;
    for (const QJsonValue &record : records)
        held.append(std::make_shared<LedgerModel>(LedgerModel::fromJson(record.toObject())));
    // EmployeeAccountFigures is given the records newest first, as the program holds them.
    sortNewestFirst(held);
    const EmployeeAccountFigures figures(held, kEmployee, currency);
    QCOMPARE(figures.earnings(), Money::fromDouble(sums[0]));
    QCOMPARE(figures.payments(), Money::fromDouble(sums[1]));
    // The month balance is earnings minus payments.
    QCOMPARE(figures.monthBalance(), Money::fromDouble(sums[0]) - Money::fromDouble(sums[1]));
    QCOMPARE(figures.openingBalance(), Money::fromDouble(sums[2]));
    QCOMPARE(figures.normalHours(), sums[3]);
    QCOMPARE(figures.overtimeHours(), sums[4]);
    // Maps a null record to an empty key, to compare with the rows' "" for no mark.
    const auto key = [](const std::shared_ptr<LedgerModel> &record) {
        return record ? record->key.toString() : QString();
    };
    QCOMPARE(key(figures.talletOn(QDate(2025, 3, 1))), workDay);
    QCOMPARE(key(figures.paymentOn(QDate(2025, 3, 1))), paymentDay);
    // No record falls on 2 March.
    QVERIFY(!figures.talletOn(QDate(2025, 3, 2)));
}

void TestEmployeeAccount::marchSummary()
{
    EmployeeAccountSummary summary(EmployeeAccountFixture::listed(m_fixture->halil));
    summary.resize(700, 900);
    summary.show();
    EmployeeAccountSummaryState &state = summary.state();
    // Right after show, the summary is loading and the card reads zero.
    QVERIFY(state.isLoading());
    QVERIFY(summary.busyFrame()->isSubmitting());
    QCOMPARE(summary.financeCard()->earningsAmount()->text(), QStringLiteral("₺0.00"));
    // The month at once; the selector's first report chooses it again without a second load.
    QTRY_COMPARE(filterCount(*m_fixture), 1);
    QTRY_VERIFY(state.isLoaded());
    // Waits so that a second load started by the selector would show in the count.
    QTest::qWait(100);
    QCOMPARE(filterCount(*m_fixture), 1);
    QVERIFY(!summary.busyFrame()->isSubmitting());
    const RecordedRequest request = monthLoads(*m_fixture).constLast();
    // The range runs from 1 March at midnight to 1 April at midnight and names Halil.
    QCOMPARE(request.data.value("vars").toObject(),
             (QJsonObject{{"startdate", EmployeeAccountFixture::at(3, 1, 0)},
                          {"enddate", EmployeeAccountFixture::at(4, 1, 0)},
                          {"employeid", m_fixture->halil}}));

    EmployeeFinanceCard *card = summary.financeCard();
    QCOMPARE(summary.currencyBox()->currentText(), QStringLiteral("TRY  ₺"));
    // 2,550 earned minus 1,300 paid gives the 1,250 balance; the 500 carried over is not added.
    QCOMPARE(card->balanceAmount()->text(), QStringLiteral("₺1,250.00"));
    QVERIFY(card->balanceAmount()->styleSheet().contains(QStringLiteral("#cc4caf50")));
    QCOMPARE(card->earningsAmount()->text(), QStringLiteral("₺2,550.00"));
    QCOMPARE(card->paymentsAmount()->text(), QStringLiteral("₺1,300.00"));
    QCOMPARE(card->carriedOverAmount()->text(), QStringLiteral("₺500.00"));
    QCOMPARE(card->normalHoursLabel()->text(), QStringLiteral("2 Gün 3.5 Saat"));
    QCOMPARE(card->overtimeHoursLabel()->text(), QStringLiteral("6 Saat"));
    // Halil worked on 3 and 5 March and was paid on 10 and 15 March in TRY.
    QCOMPARE(markedDays(state, false), (QList<int>{3, 5}));
    QCOMPARE(markedDays(state, true), (QList<int>{10, 15}));
    // The 3rd carries two marks and the 5th one.
    QCOMPARE(markColours(state.hasTallet(QDate(2025, 3, 3)), false),
             (QList<QColor>{QColor(0x21, 0x96, 0xF3), QColor(0xFF, 0x98, 0x00)}));
    QCOMPARE(markColours(state.hasTallet(QDate(2025, 3, 5)), false),
             (QList<QColor>{QColor(0x21, 0x96, 0xF3)}));
    QCOMPARE(markColours(state.hasPayment(QDate(2025, 3, 10)), true),
             (QList<QColor>{QColor(0x4C, 0xAF, 0x50)}));
    QCOMPARE(summary.workCalendar()->month(), QDate(2025, 3, 1));

    // Tapping a paid day opens that payment's details; an empty day opens nothing.
    const int windows = int(mdiController().windows().size());
    MonthGrid *payments = summary.paymentCalendar();
    // The 11th has no payment, so no window opens.
    QTest::mouseClick(payments, Qt::LeftButton, {}, payments->cellRect(QDate(2025, 3, 11)).center());
    QCOMPARE(int(mdiController().windows().size()), windows);
    QTest::mouseClick(payments, Qt::LeftButton, {}, payments->cellRect(QDate(2025, 3, 10)).center());
    QTRY_COMPARE(int(mdiController().windows().size()), windows + 1);

    // The currency filters what is held, with no request.
    const int sent = filterCount(*m_fixture);
    // QComboBox emits activated only on user interaction, so the test emits it after setting the
    // code.
    summary.currencyBox()->setCode("USD");
    Q_EMIT summary.currencyBox()->activated(summary.currencyBox()->currentIndex());
    QCOMPARE(state.filterCurrency().value(), QStringLiteral("USD"));
    // In USD he earned 200, carried over nothing and worked only on the 12th; no USD payment falls
    // in the month.
    QCOMPARE(card->earningsAmount()->text(), QStringLiteral("$200.00"));
    QCOMPARE(card->carriedOverAmount()->text(), QStringLiteral("$0.00"));
    QCOMPARE(card->balanceAmount()->text(), QStringLiteral("$200.00"));
    QCOMPARE(markedDays(state, false), QList<int>{12});
    QCOMPARE(markedDays(state, true), QList<int>{});
    QTest::qWait(50);
    // Refiltering used held records only, so the request count is unchanged.
    QCOMPARE(filterCount(*m_fixture), sent);
}

void TestEmployeeAccount::pushesReload()
{
    // The page opens on its summary.
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    page.resize(1400, 900);
    page.show();
    auto *summary = qobject_cast<EmployeeAccountSummary *>(page.pageContent());
    QVERIFY(summary);
    QTRY_COMPARE(filterCount(*m_fixture), 1);
    QTRY_VERIFY(summary->state().isLoaded());
    summary->currencyBox()->setCode("USD");
    Q_EMIT summary->currencyBox()->activated(summary->currencyBox()->currentIndex());
    // From here filterCount counts only requests made after this point, so the zero checks below
    // mean no load.
    m_fixture->signIn().recorder().clear();

    // A payment to him from another connection: the shown month takes the pushed entry in place,
    // in USD still, without a load.
    m_fixture->book({{"_from", "accounts/main"},
                     {"_to", m_fixture->halil},
                     {"value", 25},
                     {"currency", "USD"},
                     {"tags", QJsonArray{"payment"}}},
                    EmployeeAccountFixture::at(3, 18));
    // The pushed $25 shows while the currency stays USD.
    QTRY_COMPARE(summary->financeCard()->paymentsAmount()->text(), QStringLiteral("$25.00"));
    QCOMPARE(summary->state().filterCurrency().value(), QStringLiteral("USD"));
    // The loader still holds March.
    QCOMPARE(summary->state().loader().monthStart(), QDate(2025, 3, 1).startOfDay());

    // Another employee's entry loads nothing either.
    m_fixture->book(
        {{"_from", m_fixture->isik}, {"_to", "accounts/claims"}, {"value", 5}, {"currency", "TRY"}},
        EmployeeAccountFixture::at(3, 18));
    // Waits for Işık's balance to reach -5, so his push has arrived before the requests are
    // counted.
    QVERIFY(m_fixture->waitForBalance(m_fixture->isik, -5));
    QTest::qWait(100);
    QCOMPARE(filterCount(*m_fixture), 0);

    // A new hourly rate shows in the panel, the page stays.
    QJsonObject stored = m_fixture->storedRecord(m_fixture->halil);
    // Rewrites Halil's stored record with a TRY rate of 175.
    stored.insert("hourly_rates", QJsonObject{{"TRY", 175}, {"USD", 0}, {"EUR", 0}, {"PLN", 0}, {"AZN", 0}});
    m_fixture->write("employees", stored);
    const auto rateShown = [&page] {
        // Looks for 175 among the text lines of the rates row.
        for (const auto &[line, mark] : page.profile()->row(EmployeeProfileWidget::RatesRow)->lines())
            if (line.contains(QStringLiteral("175")))
                return true;
        return false;
    };
    QTRY_VERIFY(rateShown());
    QCOMPARE(page.state().shownEmployee().value()->hourlyRates->getValueForCurrency("TRY"), 175.0);
    // The summary widget was kept, not rebuilt.
    QCOMPARE(page.pageContent(), summary);
    // His own push loads nothing: the month does not follow from his record.
    QTest::qWait(200);
    QCOMPARE(filterCount(*m_fixture), 0);

    // After a reconnection the month loads again.
    const int sent = filterCount(*m_fixture);
    // Emits the signal a reconnection emits.
    Q_EMIT socketChannel().listsReloaded();
    // Exactly one new load of the month.
    QTRY_COMPARE(filterCount(*m_fixture), sent + 1);
}

void TestEmployeeAccount::pushesCostNoRequest()
{
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    page.resize(1400, 900);
    page.show();
    auto *summary = qobject_cast<EmployeeAccountSummary *>(page.pageContent());
    QVERIFY(summary);
    QTRY_VERIFY(summary->state().isLoaded());
    // Waits for the profile's own requests to end before the recorder is cleared.
    QTRY_VERIFY(!page.profile()->state().isLoading().value());
    // Lets earlier pushes land before counting rows and the balance.
    m_fixture->settlePushes();
    const qsizetype rows = summary->state().loader().records().size();
    const double balance =
        EmployeeAccountFixture::listed(m_fixture->halil)->balance->getValueForCurrency("TRY");
    m_fixture->signIn().recorder().clear();

    // Timesheet entries written one by one elsewhere: each brings the entry and his new balance,
    // both placed as they come.
    constexpr int kWrites = 6;
    // Six 10 TRY entries from Halil to claims on 19 March, each at its own time.
    for (int i = 0; i < kWrites; ++i)
        m_fixture->book(
            {{"_from", m_fixture->halil}, {"_to", "accounts/claims"}, {"value", 10}, {"currency", "TRY"}},
            EmployeeAccountFixture::at(3, 19, 8 + i));
    // The balance drops by 10 × 6 = 60.
    QVERIFY(m_fixture->waitForBalance(m_fixture->halil, balance - 10 * kWrites));
    m_fixture->settlePushes();
    // Each pushed entry is added to the held month: six more rows.
    QCOMPARE(summary->state().loader().records().size(), rows + kWrites);
    // No request of any kind was sent.
    QCOMPARE(m_fixture->signIn().recorder().actions(), QStringList());
}

// Switching between "Özet" and "Hesap Hareketleri" and back shows the month at once: the session's
// ledger engine holds it, kept current by the pushes, so no switch loads it again. The order of the
// requests shows it: the first of Halil's month loads after the switches is the one of the month
// chosen next.
void TestEmployeeAccount::pageSwitchesLoadNoMonth()
{
    // The push channel must be connected for the held month to stay current.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    page.resize(1400, 900);
    page.show();
    auto *summary = qobject_cast<EmployeeAccountSummary *>(page.pageContent());
    QVERIFY(summary);
    QTRY_VERIFY(summary->state().isLoaded());
    m_fixture->settlePushes();
    m_fixture->signIn().recorder().clear();

    const qsizetype monthRows = summary->state().loader().records().size();
    // The month must have records, or equal row counts would prove nothing.
    QVERIFY(monthRows > 0);
    // Two rounds show that switching back and forth again still loads nothing.
    for (int round = 0; round < 2; ++round) {
        page.state().selectedPage().set("attendance");
        auto *movements = qobject_cast<TalletList *>(page.pageContent());
        QVERIFY(movements);
        // Checked without waiting: the movement list has March at once.
        QVERIFY(movements->state().loader().isLoaded().value());
        QVERIFY(!movements->state().loading().value());
        QCOMPARE(movements->state().loader().monthStart(), QDate(2025, 3, 1).startOfDay());
        // The movement list holds the same rows as the summary.
        QCOMPARE(movements->state().records().size(), monthRows);
        QTRY_VERIFY(movements->listView()->isVisibleTo(&page));
        page.state().selectedPage().set("summary");
        summary = qobject_cast<EmployeeAccountSummary *>(page.pageContent());
        QVERIFY(summary);
        QVERIFY(summary->state().isLoaded());
        QVERIFY(!summary->financeCard()->isAwaitingService());
        QCOMPARE(summary->financeCard()->earningsAmount()->text(), QStringLiteral("₺2,550.00"));
    }
    // 10 February at noon selects the month starting 1 February.
    summary->state().setMonthDates(QDateTime(QDate(2025, 2, 10), QTime(12, 0)));
    QTRY_VERIFY(!monthLoads(*m_fixture).isEmpty());
    // The first load after the switches is February's, so no switch loaded March.
    QCOMPARE(monthLoads(*m_fixture).constFirst().data.value("vars").toObject().value("startdate").toDouble(),
             double(QDate(2025, 2, 1).startOfDay().toMSecsSinceEpoch()));
}

void TestEmployeeAccount::lateMonthReplyIsDropped()
{
    EmployeeAccountSummary summary(EmployeeAccountFixture::listed(m_fixture->halil));
    summary.show();
    EmployeeAccountSummaryState &state = summary.state();
    QTRY_COMPARE(filterCount(*m_fixture), 1);
    QTRY_VERIFY(state.isLoaded());

    DelayingProxy &proxy = m_fixture->signIn().proxy();
    // Holds every filter reply from here on.
    proxy.holdAction("collection.filter");
    // February's load is held.
    summary.monthSelector()->previousMonth();
    QTRY_COMPARE(heldMonthLoads(*m_fixture), 1);
    QVERIFY(state.isLoading());
    // Stops holding, so the next load passes.
    proxy.stopHolding("collection.filter");
    // Back to March, whose load is answered at once.
    summary.monthSelector()->nextMonth();
    QTRY_VERIFY(state.isLoaded());
    // Releases February's reply after March has loaded.
    proxy.releaseAll();
    QTest::qWait(200);
    // The late reply was dropped; the summary still shows March.
    QCOMPARE(state.loader().monthStart(), QDate(2025, 3, 1).startOfDay());
    QCOMPARE(summary.workCalendar()->month(), QDate(2025, 3, 1));
    QCOMPARE(summary.financeCard()->earningsAmount()->text(), QStringLiteral("₺2,550.00"));
}

// A failed load shows no figure (the card awaits them from the service) and keeps the calendars of
// the records held; it logs its line.
void TestEmployeeAccount::failedLoadKeepsCalendars()
{
    EmployeeAccountSummary summary(EmployeeAccountFixture::listed(m_fixture->halil));
    summary.show();
    EmployeeAccountSummaryState &state = summary.state();
    QTRY_COMPARE(filterCount(*m_fixture), 1);
    QTRY_VERIFY(state.isLoaded());
    EmployeeFinanceCard *card = summary.financeCard();
    QVERIFY(!card->isAwaitingService());

    // Cuts the program off from the service.
    m_fixture->cutOffService();
    // ignoreMessage must come before the message is logged.
    QTest::ignoreMessage(QtDebugMsg, "Hata oluştu: ledger koleksiyonu çekilemedi.");
    // Starts a reload, which fails.
    state.getTallet();
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), 10000);
    // Reconnects before the checks, so the retry further down can succeed.
    m_fixture->reconnect();
    QVERIFY(!state.isLoaded());
    QVERIFY(!summary.busyFrame()->isSubmitting());
    // Earnings are reset rather than left at the held values.
    QCOMPARE(state.earnings(), Money());
    QVERIFY(card->isAwaitingService());
    QVERIFY(!card->earningsAmount()->isVisibleTo(&summary));
    QVERIFY(card->awaitingNote()->isVisibleTo(&summary));
    // The calendars keep the days of the held records.
    QCOMPARE(markedDays(state, false), (QList<int>{3, 5}));

    // Choosing the month again retries.
    summary.monthSelector()->nextMonth();
    summary.monthSelector()->previousMonth();
    QTRY_VERIFY(state.isLoaded());
    QVERIFY(!card->isAwaitingService());
    QVERIFY(card->earningsAmount()->isVisibleTo(&summary));
    QCOMPARE(card->earningsAmount()->text(), QStringLiteral("₺2,550.00"));
}

// The service stops, then Halil's page opens: no figure shows (no "₺0.00" anywhere on the page),
// the finance card says they are awaited from the service, under the offline mark; once the service
// is back the month loads by itself and the figures fill in.
void TestEmployeeAccount::openedWhileTheServiceIsAway()
{
    const QuickReconnection quick;
    // Captures the current dark-mode setting and restores it when the test ends, even on failure.
    const auto restore = qScopeGuard([dark = settings().isDarkMode()] { settings().setIsDarkMode(dark); });
    SignInFixture &signIn = m_fixture->signIn();
    Home *home = signIn.home();
    QVERIFY(home);
    std::unique_ptr<DesktopEmployeesAccount> page;
    // The figures of the summary that read as nothing earned, paid or worked.
    const auto shownZeros = [&page] {
        QStringList zeros;
        for (const QLabel *label : page->pageContent()->findChildren<QLabel *>())
            if (label->isVisibleTo(page.get()) &&
                (label->text() == QStringLiteral("₺0.00") || label->text() == QStringLiteral("0 Saat")))
                zeros.append(label->text());
        return zeros;
    };
    EmployeeAccountSummary *summary = nullptr;
    // Set before the restart, because the failed load logs while the service is down.
    QTest::ignoreMessage(QtDebugMsg, "Hata oluştu: ledger koleksiyonu çekilemedi.");
    // The lambda runs while the service is stopped.
    signIn.service().restart([&] {
        // Waits until the program has noticed that the service is gone.
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        page = openPage(home, m_fixture->halil);
        summary = qobject_cast<EmployeeAccountSummary *>(page->pageContent());
        QVERIFY(summary);
        QTRY_VERIFY_WITH_TIMEOUT(!summary->state().isLoading(), 10000);
        QVERIFY(!summary->state().isLoaded());
        QVERIFY(summary->financeCard()->isAwaitingService());
        QVERIFY(summary->financeCard()->awaitingNote()->isVisibleTo(page.get()));
        QCOMPARE(summary->financeCard()->awaitingNote()->text(),
                 QStringLiteral("Rakamlar sunucudan bekleniyor…"));
        QCOMPARE(shownZeros(), QStringList());
        // Nor do the calendars show a month of days without work or payment (their month's own load
        // may end a moment after the summary's).
        for (MonthGrid *calendar : {summary->workCalendar(), summary->paymentCalendar()}) {
            BaseSummaryCard *card = cardOf(calendar);
            QTRY_VERIFY(card->awaitingNote()->isVisibleTo(page.get()));
            QVERIFY(!calendar->isVisibleTo(page.get()));
            QCOMPARE(card->awaitingNote()->text(), QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
        }
        QVERIFY(home->offlineMark()->isVisible());
        // The root is resized for the screenshots and then set back to its old size.
        const QSize rootSize = signIn.root()->size();
        signIn.root()->resize(1280, 720);
        QTest::qWait(50);
        // Fits the page to home again after the resize.
        page->setGeometry(home->rect().adjusted(90, 60, 0, 0));
        saveLightAndDark(signIn, QStringLiteral("employee_page_offline_%1.png"));
        {
            // English tables apply only inside this block.
            const EnglishTables english;
            saveLightAndDark(signIn, QStringLiteral("employee_page_offline_en_%1.png"));
        }
        signIn.root()->resize(rootSize);
    });
    QVERIFY(summary);
    // Once the service is back, the program reconnects and the month loads without any further
    // call.
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(summary->state().isLoaded(), 10000);
    for (MonthGrid *calendar : {summary->workCalendar(), summary->paymentCalendar()})
        QVERIFY(calendar->isVisibleTo(page.get()));
    EmployeeFinanceCard *card = summary->financeCard();
    QVERIFY(!card->isAwaitingService());
    QVERIFY(card->earningsAmount()->isVisibleTo(page.get()));
    QCOMPARE(card->earningsAmount()->text(), QStringLiteral("₺2,550.00"));
    QCOMPARE(card->paymentsAmount()->text(), QStringLiteral("₺1,300.00"));
}

// The service stops, then Halil's movement list and the main account's transactions open: neither
// says there is nothing to show ("Gösterilecek kayıt bulunamadı", "Veri Yok"); both say the records
// are awaited from the service, and fill in by themselves once it is back.
void TestEmployeeAccount::listsOpenedWhileTheServiceIsAway()
{
    const QuickReconnection quick;
    const auto restore = qScopeGuard([dark = settings().isDarkMode()] { settings().setIsDarkMode(dark); });
    SignInFixture &signIn = m_fixture->signIn();
    Home *home = signIn.home();
    QVERIFY(home);
    std::shared_ptr<AccountModel> main;
    // Finds the main account among the listed accounts.
    for (const auto &account : accountsList().value()) {
        if (account->id == QStringLiteral("accounts/main"))
            main = account;
    }
    QVERIFY(main);
    std::unique_ptr<DesktopEmployeesAccount> page;
    std::unique_ptr<DesktopAccountsAccount> accountPage;
    TalletList *movements = nullptr;
    AccountTransactionsWidget *transactions = nullptr;
    // Saves each screenshot in Turkish and then in English, light and dark. The optional keeps the
    // English tables alive for one round only.
    const auto photograph = [&](const QString &name) {
        for (const bool english : {false, true}) {
            std::optional<EnglishTables> tables;
            if (english)
                tables.emplace();
            saveLightAndDark(signIn, name + (english ? "_en" : "_tr") + "_%1.png");
        }
    };
    signIn.service().restart([&] {
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        // Opens Halil's page on the movement list.
        page = openPage(home, m_fixture->halil, QStringLiteral("attendance"));
        movements = qobject_cast<TalletList *>(page->pageContent());
        QVERIFY(movements);
        QTRY_VERIFY_WITH_TIMEOUT(movements->awaitingNote()->isVisibleTo(page.get()), 10000);
        QVERIFY(!movements->state().loading().value());
        // The empty state stays hidden; the awaiting note shows instead.
        QVERIFY(!movements->emptyState()->isVisibleTo(page.get()));
        QCOMPARE(movements->awaitingNote()->text(), QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
        photograph(QStringLiteral("employee_movements_offline"));
        // Hidden so that the next screenshots show only the account page.
        page->hide();

        accountPage = std::make_unique<DesktopAccountsAccount>(main, nullptr, home);
        accountPage->setGeometry(home->rect().adjusted(90, 60, 0, 0));
        accountPage->show();
        // The account page must have loaded and built its content before its page is switched.
        QTRY_VERIFY_WITH_TIMEOUT(!accountPage->state().loading().value() && accountPage->pageContent(),
                                 10000);
        accountPage->state().currentPage().set(QStringLiteral("transactions"));
        transactions = qobject_cast<AccountTransactionsWidget *>(accountPage->pageContent());
        QVERIFY(transactions);
        QTRY_VERIFY_WITH_TIMEOUT(!transactions->state().loading().value(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(transactions->awaitingNote()->isVisibleTo(accountPage.get()), 10000);
        QVERIFY(!transactions->state().loading().value());
        QVERIFY(!transactions->noData()->isVisibleTo(accountPage.get()));
        photograph(QStringLiteral("account_transactions_offline"));
    });
    QVERIFY(movements && transactions);
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(movements->state().loader().isLoaded().value(), 10000);
    QTRY_VERIFY(movements->listView()->isVisibleTo(page.get()));
    // The rows came in by themselves after the reconnection.
    QVERIFY(movements->model()->rowCount() > 0);
    QVERIFY(!movements->awaitingNote()->isVisibleTo(page.get()));
    QTRY_VERIFY_WITH_TIMEOUT(transactions->state().loader().isLoaded().value(), 10000);
    QTRY_VERIFY(transactions->listView()->isVisibleTo(accountPage.get()));
    QVERIFY(transactions->model()->rowCount() > 0);

    // A month the service says has no records says so, its text whole.
    accountPage->hide();
    page->show();
    // Two months back from March.
    movements->monthSelector()->previousMonth();
    movements->monthSelector()->previousMonth();
    QTRY_VERIFY_WITH_TIMEOUT(movements->state().loader().isLoaded().value(), 10000);
    QTRY_VERIFY(movements->emptyState()->isVisibleTo(page.get()));
    QVERIFY(!movements->awaitingNote()->isVisibleTo(page.get()));
    // The wrapping check is run for both languages.
    for (const bool english : {false, true}) {
        std::optional<EnglishTables> tables;
        if (english)
            tables.emplace();
        QLabel *text = movements->emptyText();
        QCOMPARE(text->text(), english ? QStringLiteral("No records to show")
                                       : QStringLiteral("Gösterilecek kayıt bulunamadı"));
        QTest::qWait(50);
        // Every line it wraps into at its width has room.
        const QFontMetrics metrics = text->fontMetrics();
        // Lays out the text wrapped at the label's width, with room for any height.
        const QRect needed = metrics.boundingRect(QRect(0, 0, text->contentsRect().width(), 10000),
                                                  Qt::TextWordWrap | Qt::AlignCenter, text->text());
        // At least one line, even when the bounding height is under one line spacing.
        const int lines = std::max(1, needed.height() / metrics.lineSpacing());
        // The label must fit lines - 1 line spacings plus one line's height. For example, 2 lines
        // with spacing 20 and height 17 need 37 pixels, and the wrapped width must fit too.
        QVERIFY2(text->contentsRect().height() >= (lines - 1) * metrics.lineSpacing() + metrics.height() &&
                     needed.width() <= text->contentsRect().width(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(text->contentsRect().width())
                                .arg(text->contentsRect().height())));
    }
    photograph(QStringLiteral("employee_movements_empty"));
}

// One bulk write of a day's timesheet entries for three employees, from another connection, while
// each employee's page is open (two on their summary, one on the movement list) and the claims
// account's page shows its summary and, in a second window, its transactions: every page shows the
// new balances and rows by itself.
void TestEmployeeAccount::bulkTimesheetReachesOpenPages()
{
    EmployeeAccountFixture &f = *m_fixture;
    // Lets earlier pushes land before counts are taken.
    f.settlePushes();
    const QStringList crew{f.ali, f.halil, f.isik};
    std::vector<std::unique_ptr<DesktopEmployeesAccount>> pages;
    for (const QString &id : crew) {
        // Each page is a separate top-level window.
        pages.push_back(std::make_unique<DesktopEmployeesAccount>(EmployeeAccountFixture::listed(id)));
        pages.back()->resize(1400, 900);
        pages.back()->show();
    }
    // Halil's page shows the movement list; Ali's and Işık's show their summaries.
    pages[1]->state().selectedPage().set(QStringLiteral("attendance"));
    std::shared_ptr<AccountModel> claims;
    for (const auto &account : accountsList().value()) {
        if (account->id == QStringLiteral("accounts/claims"))
            claims = account;
    }
    QVERIFY(claims);
    // Two windows of the claims account: this one stays on its summary, the other switches to
    // transactions.
    DesktopAccountsAccount claimsSummary(claims, nullptr);
    claimsSummary.resize(1400, 900);
    claimsSummary.show();
    DesktopAccountsAccount claimsRows(claims, nullptr);
    claimsRows.resize(1400, 900);
    claimsRows.show();
    // The claims page must have loaded before its page is switched.
    QTRY_VERIFY(!claimsRows.state().loading().value() && claimsRows.pageContent());
    claimsRows.state().currentPage().set(QStringLiteral("transactions"));

    const auto summaryOf = [&](int page) {
        return qobject_cast<EmployeeAccountSummary *>(pages[page]->pageContent());
    };
    auto *movements = qobject_cast<TalletList *>(pages[1]->pageContent());
    QVERIFY(summaryOf(0) && movements && summaryOf(2));
    QTRY_VERIFY(summaryOf(0)->state().isLoaded() && summaryOf(2)->state().isLoaded());
    QTRY_VERIFY(!movements->state().loading().value());
    QTRY_VERIFY(claimsSummary.pageContent());
    auto *cards = qobject_cast<AccountSummaryWidget *>(claimsSummary.pageContent());
    auto *rows = qobject_cast<AccountTransactionsWidget *>(claimsRows.pageContent());
    QVERIFY(cards && rows);
    QTRY_VERIFY(!cards->state().loading().value() && !rows->state().loading().value());
    // The incomes baseline must be March's.
    QTRY_COMPARE(cards->state().loader().monthStart(), QDate(2025, 3, 1).startOfDay());
    QTRY_VERIFY(!cards->state().loading().value() && !rows->state().loading().value());
    // Claims incomes in TRY before the bulk write.
    const Money claimsIncomes =
        AccountSummarySums::of(cards->state().ledgers().value(), "accounts/claims", "TRY").incomes;
    const qsizetype aliRecords = summaryOf(0)->state().records().size();
    const qsizetype isikRecords = summaryOf(2)->state().records().size();
    const qsizetype halilRows = movements->state().records().size();
    const int claimsRowsBefore = rows->model()->rowCount();

    const double day = EmployeeAccountFixture::at(3, 19);
    // One write with three employees, each working 08:00 to 17:00 with a one-hour break, so 8
    // hours. The values follow: 100 × 8 = 800, 120 × 8 = 960 and 90 × 8 = 720.
    const QJsonObject first = f.write(
        "ledger",
        {{"_to", "accounts/claims"},
         {"currency", "TRY"},
         {"tags", QJsonArray{"tallet"}},
         {"start_time", "08:00"},
         {"end_time", "17:00"},
         {"break_time", "01:00"}},
        {{"date", QJsonArray{day}},
         {"_employees", QJsonArray{QJsonObject{{"_from", f.ali}, {"hourly_wage", 100}, {"value", 800}},
                                   QJsonObject{{"_from", f.halil}, {"hourly_wage", 120}, {"value", 960}},
                                   QJsonObject{{"_from", f.isik}, {"hourly_wage", 90}, {"value", 720}}}}});
    QVERIFY(!first.value("_id").toString().isEmpty());

    // Each page's shown balance must reach the balance the service stored.
    for (int page = 0; page < 3; ++page) {
        const double stored = f.storedRecord(crew[page]).value("balance").toObject().value("TRY").toDouble();
        QTRY_COMPARE(pages[page]->state().shownEmployee().value()->balance->getValueForCurrency("TRY"),
                     stored);
    }
    // Each employee gains exactly one record.
    QTRY_COMPARE(summaryOf(0)->state().records().size(), aliRecords + 1);
    QTRY_COMPARE(summaryOf(2)->state().records().size(), isikRecords + 1);
    QTRY_COMPARE(movements->state().records().size(), halilRows + 1);
    // The claims transactions gain one row per employee.
    QTRY_COMPARE(rows->model()->rowCount(), claimsRowsBefore + 3);
    // Claims incomes grow by 800 + 960 + 720 = 2,480.
    QTRY_COMPARE(cards->incomeCard()->headline()->text(),
                 summaryMoney(claimsIncomes + Money::fromDouble(2480), "TRY"));
}

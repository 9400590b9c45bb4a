/*
 * Checks the project summary report: the figure functions that turn expenses, timesheets and
 * contractor links into totals, and the PDF built from them. Helpers build LedgerModel and link
 * records from JSON. SummaryArguments holds the six inputs in the order that
 * generateProjectSummaryPdf and ProjectSummaryContent::make take them. The PDF tests run the
 * generator through summaryPdf, read the pages back as text with PdfReading, and match figures,
 * page numbers and fonts. Several tests first set shared state: employeeList gives names for
 * employee ids, and Clock::setNow fixes the current time that dates are measured against.
 */
#include "test_reports.h"

#include "pdf_reading.h"
#include "report_fixtures.h"
#include "zone_guard.h"

#include "records/employee_model.h"
#include "reports/pdf_preview_view.h"
#include "reports/project_summary_pdf.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

std::shared_ptr<LedgerModel> entry(const QJsonObject &json)
{
    return std::make_shared<LedgerModel>(LedgerModel::fromJson(json));
}

std::shared_ptr<LedgerModel> expense(double value, const QJsonArray &tags)
{
    // All expenses share one id; only the value and the tags vary.
    return entry({{"_id", "ledger/x"}, {"value", value}, {"tags", tags}});
}

// A timesheet entry; `extra` adds members.
std::shared_ptr<LedgerModel> summaryShift(const char *from, const char *start, const char *end,
                                          QJsonObject extra = {})
{
    // Every shift carries the "tallet" tag and both times; _from is left out when from is null,
    // which gives an entry with no employee.
    extra.insert("start_time", start);
    extra.insert("end_time", end);
    extra.insert("tags", QJsonArray{"tallet"});
    if (from)
        extra.insert("_from", from);
    return entry(extra);
}

std::shared_ptr<LedgerModel> dated(const QDate &day)
{
    // The date is the local start of that day in milliseconds since the epoch, stored as a double
    // as JSON numbers are.
    return summaryShift("employees/a", "08:00", "09:00",
                        {{"date", double(day.startOfDay().toMSecsSinceEpoch())}});
}

std::shared_ptr<ProjectContractorsModel> link(const QJsonObject &json)
{
    return std::make_shared<ProjectContractorsModel>(ProjectContractorsModel::fromJson(json));
}

std::shared_ptr<EmployeeModel> employee(const QString &id, const QString &name)
{
    auto record = std::make_shared<EmployeeModel>();
    record->id = id;
    record->name = name;
    return record;
}

ProjectModel project(const QString &currency)
{
    ProjectModel model;
    model.id = QStringLiteral("projects/p");
    // The PDF prints this name title-cased, as "Köprü Yolu"; the preview title uses it unchanged.
    model.name = QStringLiteral("köprü yolu");
    model.defaultCurrency = currency;
    return model;
}

struct SummaryArguments
{
    // The fields follow the argument order of generateProjectSummaryPdf, so summaryPdf can pass
    // them straight through.
    SummaryLinks links{};
    SummaryEntries expenses{};
    ProjectModel project{};
    SummaryEntries timesheets{};
    Money work{};
    CurrencySums payments{};
};

CurrencySums paid(const QString &currency, double amount)
{
    CurrencySums sums;
    // A single amount in one currency, used as the payments received.
    sums.add(currency, Money::fromDouble(amount));
    return sums;
}

// The summary as the preview runs it.
PdfOutcome summaryPdf(const SummaryArguments &a)
{
    // The lambda captures a by reference; a lives through the call because summaryPdf returns only
    // once it has the finished outcome.
    return ReportFixtures::generated([&a](QObject *context, PdfDone done) {
        generateProjectSummaryPdf(a.links, a.expenses, a.project, a.timesheets, a.work, a.payments, context,
                                  std::move(done));
    });
}

// Two USD links: balances 1000 and 500, paid 400 and nothing.
SummaryLinks twoLinks()
{
    return {link({{"_id", "project_contractors/1"},
                  {"balance", QJsonObject{{"USD", 1000}}},
                  {"total_paid", QJsonObject{{"USD", 400}}}}),
            link({{"_id", "project_contractors/2"}, {"balance", QJsonObject{{"USD", 500}}}})};
}

// "n / N" as the text extractor reads it (the narrow blanks may go).
QRegularExpression pageNumbers(int page, int pages)
{
    // The optional blanks accept both "1 / 1" and "1/1". The word boundaries stop page 1 of 1 from
    // matching inside "11 / 12".
    return QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(page).arg(pages));
}

void verifyContains(const QString &text, const QStringList &expected)
{
    // On a miss the message shows the missing part together with the whole extracted text.
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in: ") + text));
}

} // namespace

void TestReports::expenseFigures()
{
    const SummaryEntries expenses{expense(100, {"expense", "yemek"}), expense(300, {"expense", "yakit"}),
                                  expense(50, {"expense"}), expense(20, {"expense", "yemek", "market"}),
                                  expense(5, {"expense", "kira"})};
    // Entries are grouped by their tags other than "expense". The 50 with no other tag joins no
    // category, and the 20 tagged yemek and market counts in both, so yemek is 100 + 20 = 120.
    const ExpensesByCategory categories = calculateExpensesByCategory(expenses, "TRY");
    QCOMPARE(categories.size(), 4);
    // Categories come largest first; a known key gets its display name, while kira keeps its key
    // as the name.
    const QList<std::tuple<QString, QString, double>> expected{
        {"yakit", "Yakıt", 300}, {"yemek", "Yemek", 120}, {"market", "Market", 20}, {"kira", "kira", 5}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(categories[i].first, std::get<0>(expected[i]));
        QCOMPARE(categories[i].second.name, std::get<1>(expected[i]));
        QCOMPARE(categories[i].second.amount, Money::fromDouble(std::get<2>(expected[i])));
    }
    QCOMPARE(pdfColorFromName("yakit"), QColor(0xFF, 0x98, 0x00));
    QCOMPARE(pdfColorFromName("kira"), QColor(0x9E, 0x9E, 0x9E));

    // The shares printed, with one decimal; a total of 0 shows 0.0% for each.
    SummaryArguments a{.project = project("TRY")};
    // The first four expenses total 100 + 300 + 50 + 20 = 470. The untagged 50 counts in the total
    // but has no row, so the shares are 300 / 470 = 63.8%, 120 / 470 = 25.5% and 20 / 470 = 4.3%,
    // which add up to less than 100.
    a.expenses = expenses.mid(0, 4);
    const ProjectSummaryContent content =
        ProjectSummaryContent::make(a.links, a.expenses, a.project, a.timesheets, a.work, a.payments);
    QStringList shares;
    for (const auto &row : content.expenseRows)
        shares << row.name + u' ' + row.amount + u' ' + row.share;
    QCOMPARE(shares, (QStringList{"Yakıt ₺300.00 63.8%", "Yemek ₺120.00 25.5%", "Market ₺20.00 4.3%"}));
    QCOMPARE(content.expenseTotal.value, QStringLiteral("₺470.00"));
    // A single zero expense makes the total 0, and its share still prints as 0.0%.
    const ProjectSummaryContent zero =
        ProjectSummaryContent::make({}, {expense(0, {"expense", "yemek"})}, a.project, {}, Money(), {});
    QCOMPARE(zero.expenseRows.first().share, QStringLiteral("0.0%"));
}

void TestReports::timesheetFigures()
{
    // Names come from the shared employee list, which is replaced here and emptied again at the
    // end.
    employeeList().replaceAll({employee("employees/a", "ali veli"), employee("employees/b", "can")});
    const SummaryEntries entries{
        summaryShift("employees/a", "08:00", "17:00",
                     {{"break_time", "01:00"},
                      {"hourly_wage", 100},
                      {"wage_multiplier", 1.5},
                      {"is_overtime", true},
                      {"overtime_start_time", "18:00"},
                      {"overtime_end_time", "21:00"},
                      {"overtime_multiplier", 2},
                      {"value", 1800}}),
        summaryShift("employees/b", "22:00", "06:00", {{"hourly_wage", 50}, {"value", 400}}),
        summaryShift("employees/a", "09:00", "10:00"),
        summaryShift(nullptr, "10:00", "12:00", {{"hourly_wage", 10}, {"value", 20}}),
        // A break longer than the span adds nothing; overtime without its end time neither.
        summaryShift("employees/b", "09:00", "10:00",
                     {{"break_time", "02:00"},
                      {"hourly_wage", 50},
                      {"is_overtime", true},
                      {"overtime_start_time", "18:00"}}),
        // No start: no hours; the employee still has a row, as on the screen.
        entry({{"_from", "employees/c"}, {"end_time", "10:00"}, {"hourly_wage", 50}}),
    };
    // The stored amounts, split into their normal and overtime parts at each entry's own wage.
    const TimesheetSummary summary = calculateTimesheetSummary(entries);
    // Hours traced: a's 08–17 less a 1 h break is 8, and b's 22:00–06:00 runs past midnight to 8.
    // a's 09–10 adds 1, the entry without _from adds 2, and the last two add 0, so normal is 8 + 8
    // + 1 + 2 = 19; the only overtime is a's 18–21, 3 hours.
    QCOMPARE(summary.normalHours, 19.0);
    QCOMPARE(summary.overtimeHours, 3.0);
    // Pay comes from the stored values. a's 1800 splits into overtime 3 h × 100 × 2 = 600 and
    // normal 1200; adding b's 400 and the 20 of the entry without _from gives normal 1620 and
    // total 1620 + 600 = 2220, all in TRY.
    QCOMPARE(summary.normalPay.of("TRY"), Money::fromDouble(1620));
    QCOMPARE(summary.overtimePay.of("TRY"), Money::fromDouble(600));
    QCOMPARE(summary.totalPay.of("TRY"), Money::fromDouble(2220));
    QCOMPARE(summary.totalPay.currencies(), QStringList{"TRY"});
    // Rows come in the order a, b, c. The entry without _from adds hours and pay but no row, and c
    // gets a row even though it has no hours.
    QCOMPARE(summary.personnel.size(), 3);
    const PersonnelDetail &a = summary.personnel[0];
    const PersonnelDetail &b = summary.personnel[1];
    QCOMPARE(std::tuple(a.id, a.name, a.normalHours, a.overtimeHours),
             std::tuple(QString("employees/a"), QString("ali veli"), 9.0, 3.0));
    // a's 09–10 shift has no stored value, so a's pay is the 1800 alone.
    QCOMPARE(a.totalPay.of("TRY"), Money::fromDouble(1800));
    QCOMPARE(std::tuple(b.id, b.name, b.normalHours, b.overtimeHours),
             std::tuple(QString("employees/b"), QString("can"), 8.0, 0.0));
    QCOMPARE(b.totalPay.of("TRY"), Money::fromDouble(400));
    QCOMPARE(summary.personnel[2].id, QStringLiteral("employees/c"));

    // An employee no longer in the list gives an empty name.
    employeeList().replaceAll({});
    QCOMPARE(calculateTimesheetSummary({entries[1]}).personnel.first().name, QString());
}

void TestReports::timeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("minutes"); // -1: the text cannot be read
    // 7 × 60 + 30 = 450 minutes.
    QTest::newRow("hours and minutes") << "07:30" << qint64(450);
    // The document reads times as every screen does.
    QTest::newRow("seconds are no time of day") << "18:00:00" << qint64(-1);
    // A one-digit hour is read: 8 × 60 + 5 = 485.
    QTest::newRow("no leading zero") << "8:05" << qint64(485);
    QTest::newRow("minutes not a number") << "8:xx" << qint64(-1);
    QTest::newRow("one part") << "8" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestReports::timeTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, minutes);
    if (minutes >= 0) {
        QCOMPARE(parseStringTime(text), minutes);
        return;
    }
    // Unreadable text throws TimeFormatError instead of returning a number.
    QVERIFY_THROWS_EXCEPTION(TimeFormatError, parseStringTime(text));
    // Wherever the text stands, the summary fails.
    for (const char *field : {"start_time", "break_time", "overtime_end_time"}) {
        QJsonObject json{
            {"_from", "employees/a"}, {"start_time", "08:00"},          {"end_time", "17:00"},
            {"is_overtime", true},    {"overtime_start_time", "18:00"}, {"overtime_end_time", "19:00"}};
        // The rest of the entry is valid, so any throw comes from the replaced field. An absent
        // start_time only gives no hours, as timesheetFigures shows, but a present empty or
        // unreadable one throws.
        json.insert(field, text);
        QVERIFY_THROWS_EXCEPTION(TimeFormatError, calculateTimesheetSummary({entry(json)}));
    }
}

void TestReports::durationFigures_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // durationFigures fixes now at noon on this day.
    const QDate today(2023, 6, 15);
    // Days count inclusively, and the order of the input does not matter: 1 to 10 June is 10 days.
    QTest::newRow("first to last day")
        << QByteArray("Europe/Istanbul") << QList<QDate>{{2023, 6, 10}, {2023, 6, 1}} << qint64(10)
        << QDate(2023, 6, 1) << QDate(2023, 6, 10);
    QTest::newRow("one entry") << QByteArray("Europe/Istanbul") << QList<QDate>{{2023, 6, 3}} << qint64(1)
                               << QDate(2023, 6, 3) << QDate(2023, 6, 3);
    // With only the entry dated 0, both dates are today and the count is 0.
    QTest::newRow("none: today twice")
        << QByteArray("Europe/Istanbul") << QList<QDate>{} << qint64(0) << today << today;
    // Europe/Berlin moves its clocks on 26 March 2023, inside this span, yet 20 to 30 March
    // inclusive still counts 11 days.
    QTest::newRow("across summer time")
        << QByteArray("Europe/Berlin") << QList<QDate>{{2023, 3, 20}, {2023, 3, 30}} << qint64(11)
        << QDate(2023, 3, 20) << QDate(2023, 3, 30);
    // The last date is capped at today, 15 June, so 14–15 counts 2.
    QTest::newRow("last capped at today")
        << QByteArray("Europe/Istanbul") << QList<QDate>{{2023, 6, 14}, {2023, 6, 20}} << qint64(2)
        << QDate(2023, 6, 14) << today;
    // When every date is after today, the first date stays the earliest one but the last becomes
    // today, and the count is 0.
    QTest::newRow("all in the future")
        << QByteArray("Europe/Istanbul") << QList<QDate>{{2023, 6, 16}, {2023, 6, 20}} << qint64(0)
        << QDate(2023, 6, 16) << today;
}

void TestReports::durationFigures()
{
    QFETCH(QByteArray, zone);
    QFETCH(QList<QDate>, days);
    QFETCH(qint64, count);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const ZoneGuard guard(zone);
    Clock::setNow(QDateTime(QDate(2023, 6, 15), QTime(12, 0)));
    // Every row also has an entry dated 0; the "none" row shows that such an entry leaves both
    // dates at today and adds no days.
    SummaryEntries entries{summaryShift("employees/a", "08:00", "09:00", {{"date", 0}})};
    for (const QDate &day : days)
        entries.append(dated(day));
    const DurationInfo duration = calculateDuration(entries);
    QCOMPARE(duration.days, count);
    QCOMPARE(duration.firstDate, first);
    QCOMPARE(duration.lastDate, last);
}

void TestReports::contractorFigures()
{
    // From twoLinks: the balance is 1000 + 500 = 1500, paid is 400, and totalAmount is balance
    // plus paid, 1500 + 400 = 1900.
    const ContractorSummary summary = calculateContractorSummary(twoLinks());
    QCOMPARE(summary.contractorCount, 2);
    QCOMPARE(summary.totalBalance.of("USD"), Money::fromDouble(1500));
    QCOMPARE(summary.totalPaid.of("USD"), Money::fromDouble(400));
    QCOMPARE(summary.totalAmount.of("USD"), Money::fromDouble(1900));
    // Only the currencies the links hold amounts in.
    QCOMPARE(summary.totalAmount.currencies(), QStringList{"USD"});
    // With no links the count is 0.
    QCOMPARE(calculateContractorSummary({}).contractorCount, 0);
}

void TestReports::summaryPdfOfUsdProject()
{
    // The header prints this time as 15.03.2024 10:30, and the empty duration uses this day for
    // both dates.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    SummaryArguments a{
        .project = project("USD"), .work = Money::fromDouble(5000), .payments = paid("USD", 6000)};
    // With no expenses or timesheets, the remaining balance is work less payments: 5000 - 6000 =
    // -1000, printed as -$1,000.00.
    PdfOutcome outcome = summaryPdf(a);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("project_summary_usd"));
    QString text = PdfReading::oneLine(outcome.pdf);
    verifyContains(text, {"15.03.2024 10:30", "Proje Özeti", "Köprü Yolu", "Bakiye Durumu",
                          "Toplam Tutar $5,000.00", "Alınan Ödeme $6,000.00", "Kalan Bakiye -$1,000.00",
                          "Masraf Özeti Toplam Masraf $0.00 Masraf bilgisi bulunamadı", "Tallet Özeti",
                          "Toplam Ücret $0.00", "0.0 Saat", "Personel tallet bilgisi bulunamadı",
                          "Çalışma Süresi 0 Gün", "İlk Tallet Son Tallet 15.03.2024 15.03.2024"});
    // A summary this short fits on one page numbered "1 / 1", and with no links the contractors
    // card is left out.
    QVERIFY(text.contains(pageNumbers(1, 1)));
    QVERIFY(!text.contains(QStringLiteral("Yükleniciler")));
    QCOMPARE(PdfReading::pageCount(outcome.pdf), 1);
    // Only the bundled Roboto faces, embedded.
    const auto fonts = PdfReading::fonts(outcome.pdf);
    QVERIFY(!fonts.isEmpty());
    for (const auto &[name, embedded] : fonts) {
        QVERIFY2(name.contains(QStringLiteral("Roboto")), qPrintable(name));
        QCOMPARE(embedded, QStringLiteral("yes"));
    }

    // With the links, the contractors card follows, in the project's currency.
    a.links = twoLinks();
    outcome = summaryPdf(a);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("project_summary_contractors"));
    text = PdfReading::oneLine(outcome.pdf);
    // The card shows the balance $1,500.00, the total $1,900.00, the paid $400.00 and the count of
    // two links.
    verifyContains(text,
                   {"Yükleniciler $1,500.00", "Toplam Tutar Ödenen Tutar $1,900.00 $400.00", "2 Yüklenici"});
}

void TestReports::longSummaryRunsOverPages()
{
    QList<std::shared_ptr<EmployeeModel>> employees;
    SummaryArguments a{.project = project("TRY"), .work = Money::fromDouble(100)};
    // 80 employees, each with one 08–17 shift less a 1-hour break, giving 8 hours at 100 with a
    // stored value of 800; that is enough rows to run the table past one page.
    for (int i = 1; i <= 80; ++i) {
        const QString id = QStringLiteral("employees/%1").arg(i);
        employees.append(employee(id, QStringLiteral("personel %1").arg(i)));
        a.timesheets.append(
            summaryShift(qPrintable(id), "08:00", "17:00",
                         {{"break_time", "01:00"}, {"hourly_wage", 100}, {"value", 800}, {"date", 1.7e12}}));
    }
    employeeList().replaceAll(employees);
    a.expenses = {expense(40, {"expense", "yemek"})};
    const PdfOutcome outcome = summaryPdf(a);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("project_summary_long"));
    const int pages = PdfReading::pageCount(outcome.pdf);
    QVERIFY(pages >= 2);
    // Each page carries its own "n / N" number, and only the first page carries the title.
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfReading::oneLine(outcome.pdf, page, page);
        QVERIFY2(text.contains(pageNumbers(page, pages)), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Proje Özeti")), page == 1);
    }
    // The table continues under its header row, and every employee has a row.
    QVERIFY(PdfReading::oneLine(outcome.pdf, 2, 2)
                .trimmed()
                .startsWith(QStringLiteral("Personel Normal Saat Mesai Saat Tutar Personel")));
    const QString all = PdfReading::oneLine(outcome.pdf);
    // Each of the 80 rows prints 8.0 normal hours, 0.0 overtime and ₺800.00.
    QCOMPARE(all.count(QStringLiteral(" 8.0 0.0 ₺800.00")), 80);
    // The trailing blank stops "Personel 80 " from matching inside a longer number. The lone
    // expense is the whole 100.0%, and the hours total 80 × 8 = 640.
    verifyContains(all, {"Personel 80 ", "Yemek ₺40.00 100.0%", "640.0 Saat"});
}

void TestReports::unreadableTimeFailsSummary()
{
    SummaryArguments a{.project = project("TRY")};
    a.timesheets = {summaryShift("employees/a", "8:xx", "17:00")};
    // projectSummaryPreview names the page after the project with "_ozet" added, and runs the
    // summary only when the page is shown.
    PdfPreviewPage page = projectSummaryPreview(a.links, a.expenses, a.project, a.timesheets, Money(), {});
    QCOMPARE(page.title, QStringLiteral("köprü yolu_ozet"));
    auto *view = qobject_cast<PdfPreviewView *>(page.show());
    QVERIFY(view);
    // The bad time reaches the view as a Failed state, and its text names the unreadable value.
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Failed, 10000);
    QVERIFY2(view->failureText().contains(QStringLiteral("8:xx")), qPrintable(view->failureText()));

    // With no project name, the title falls back to "proje_ozet".
    a.project.name.reset();
    QCOMPARE(projectSummaryPreview({}, {}, a.project, {}, Money(), {}).title, QStringLiteral("proje_ozet"));
}

/*
 * Checks the employee statement's computed texts and its PDF and Excel outputs. Small in-memory
 * ledger records built by shift and overtime exercise the work summaries and hour totals. The PDF
 * tests run generateEmployeeAccountPdf through ReportFixtures::generated and read the text back
 * with PdfReading. The workbook tests wait on the QFuture from generateEmployeeStatementExcel and
 * inspect the saved file. Tests that need real balances book records through StatementFixture and
 * fetch them with the query of an EmployeeStatementDialogState built while the clock is set to 15
 * March 2024.
 */
#include "test_reports.h"

#include "pdf_reading.h"
#include "report_fixtures.h"
#include "statement_fixture.h"
#include "workbook_reader.h"

#include "reports/employee_statement.h"
#include "reports/employee_statement_excel.h"
#include "reports/employee_statement_pdf.h"
#include "reports/pdf_preview_page.h"
#include "reports/pdf_preview_view.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "utils/clock.h"
#include "utils/tallet_functions.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// A work record tagged tallet with start, end and break times as HH:MM text; without a multiplier
// its hours count once.
LedgerModel shift(const char *start, const char *end, const char *pause,
                  std::optional<double> multiplier = {})
{
    LedgerModel record;
    record.startTime = QString::fromLatin1(start);
    record.endTime = QString::fromLatin1(end);
    record.breakTime = QString::fromLatin1(pause);
    record.wageMultiplier = multiplier;
    record.tags = QJsonArray{"tallet"};
    return record;
}

// An overtime-only record: the overtime flag set with its own span and multiplier, and no regular
// times.
LedgerModel overtime(const char *start, const char *end, double multiplier)
{
    LedgerModel record;
    record.isOvertime = true;
    record.overtimeStartTime = QString::fromLatin1(start);
    record.overtimeEndTime = QString::fromLatin1(end);
    record.overtimeMultiplier = multiplier;
    record.tags = QJsonArray{"tallet"};
    return record;
}

// A: a day with × 1.5; B: overnight; C: overtime only; D: tagged "ledger"; E: a break longer than the
// span.
QList<LedgerModel> fiveRecords()
{
    LedgerModel ledger = shift("08:00", "12:00", "00:00");
    ledger.tags = QJsonArray{"ledger"};
    // A is 9 hours minus a one-hour break, 8; B crosses midnight, 8 minus 0.5 is 7.5; C is 3
    // overtime hours; D is 4 hours; E's 2-hour break exceeds its 1-hour span.
    return {shift("08:00", "17:00", "01:00", 1.5), shift("22:00", "06:00", "00:30"),
            overtime("18:00", "21:00", 2), ledger, shift("09:00", "10:00", "02:00")};
}

// The statement PDF as the preview runs it.
PdfOutcome statementPdf(const EmployeeModel &employee, const QString &period,
                        const QList<LedgerModel> &records)
{
    // Runs the generator to completion and returns its PDF bytes or error as a PdfOutcome.
    return ReportFixtures::generated([&](QObject *context, PdfDone done) {
        generateEmployeeAccountPdf(employee, period, records, context, std::move(done));
    });
}

// An empty name leaves the model's name unset, which the workbook test uses for an export without
// a name.
EmployeeModel named(const QString &name)
{
    EmployeeModel employee;
    employee.id = StatementFixture::kEmployeeId;
    if (!name.isEmpty())
        employee.name = name;
    return employee;
}

} // namespace

// The row indexes fiveRecords, and -1 means A merged with C's overtime; 8 hours shows as a full
// day, 4 as a half day, and B's 7.5 as a half day plus 3.5 hours.
void TestReports::workSummaries_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("summary");
    QTest::newRow("A, a day at 1.5") << 0 << "Tam Gün x1.5";
    QTest::newRow("B, overnight") << 1 << "Yarım Gün + 3.5 saat";
    QTest::newRow("C, overtime only") << 2 << "3 Saat x2";
    QTest::newRow("D, tagged ledger still has its text") << 3 << "Yarım Gün";
    QTest::newRow("E, break longer than the span") << 4 << "0 saat";
    QTest::newRow("A with C's overtime") << -1 << "Tam Gün x1.5 + 3 Saat x2";
}

void TestReports::workSummaries()
{
    QFETCH(int, record);
    QFETCH(QString, summary);
    const QList<LedgerModel> records = fiveRecords();
    // A copy is taken so the overtime fields can be added without touching the list.
    LedgerModel chosen = record >= 0 ? records[record] : records[0];
    if (record < 0) {
        chosen.isOvertime = true;
        chosen.overtimeStartTime = records[2].overtimeStartTime;
        chosen.overtimeEndTime = records[2].overtimeEndTime;
        chosen.overtimeMultiplier = records[2].overtimeMultiplier;
    }
    QCOMPARE(getEmployeeWorkSummary(chosen), summary);
}

void TestReports::hourTotalsAndTable()
{
    // Normal hours are A's 8 plus B's 7.5, giving 15.5, with D and E adding nothing; weighted, A's
    // 8 × 1.5 = 12 plus 7.5 gives 19.5, and C gives 3 overtime hours, 6 at × 2.
    const WorkHourTotals totals = calculateTotalHours(fiveRecords());
    QCOMPARE(totals.normalHours, 15.5);
    QCOMPARE(totals.normalHoursWithMultiplier, 19.5);
    QCOMPARE(totals.overtimeHours, 3.0);
    QCOMPARE(totals.overtimeHoursWithMultiplier, 6.0);
    const QList<QStringList> table = StatementTexts::hoursTable(totals);
    QCOMPARE(table[0], (QStringList{"", "Normal", "Çarpanlı"}));
    // The table counts 8-hour days: 15.5 is 1 day 7.5 hours and 19.5 is 2 days 3.5; the totals row
    // adds overtime, giving 18.5 and 25.5.
    QCOMPARE(table[1], (QStringList{"Normal Mesai", "1 Gün 7.5 Saat", "2 Gün 3.5 Saat"}));
    QCOMPARE(table[2], (QStringList{"Fazla Mesai", "3 Saat", "6 Saat"}));
    QCOMPARE(table[3], (QStringList{"Toplam", "2 Gün 2.5 Saat", "3 Gün 1.5 Saat"}));

    // A payment counts only by its times; overtime without its flag counts nothing.
    LedgerModel payment = shift("08:00", "10:00", "00:00");
    payment.tags = QJsonArray{"payment"};
    // The overtime fields stay set but the flag is cleared, so the record must count no overtime.
    LedgerModel unflagged = overtime("18:00", "21:00", 2);
    unflagged.isOvertime = false;
    const WorkHourTotals others = calculateTotalHours({payment, unflagged});
    QCOMPARE(others.normalHours, 2.0);
    QCOMPARE(others.overtimeHours, 0.0);
}

void TestReports::unreadableTimeFailsStatement()
{
    QList<LedgerModel> records = fiveRecords();
    // A sixth record with an unreadable start time must make both outputs fail, with the error
    // naming the bad value.
    records.append(shift("8:xx", "17:00", "01:00"));
    PdfPreviewPage page{.title = QStringLiteral("Ali Veli - Hesap Dökümü")};
    // The generator captures the records by value since it runs later, inside the preview.
    page.generator = [records](QObject *context, PdfDone done) {
        generateEmployeeAccountPdf(named("Ali Veli"), QStringLiteral("Mart"), records, context,
                                   std::move(done));
    };
    // The PDF runs asynchronously, so the view is polled until it reports the failure.
    auto *view = qobject_cast<PdfPreviewView *>(page.show());
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Failed, 10000);
    QVERIFY2(view->failureText().contains(QStringLiteral("xx")), qPrintable(view->failureText()));

    // The workbook is not written either; the failure is told.
    QFuture<void> completion = generateEmployeeStatementExcel(
        QStringLiteral("Hesap Dökümü"), named("Ali Veli"), QStringLiteral("Mart"), records);
    // The export is asynchronous; its error toast is checked only after the future finishes.
    QVERIFY(QTest::qWaitFor([&] { return completion.isFinished(); }, 30000));
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_host.get())->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Error);
    QVERIFY(toasts.first()->message().contains(QStringLiteral("xx")));
    QVERIFY(downloadedFiles().isEmpty());
}

void TestReports::statementPdfOfBookedRecords()
{
    StatementFixture fixture;
    const QDateTime march1(QDate(2024, 3, 1), QTime(9, 0));
    fixture.bookEntry(1000, "TRY", march1, "temel");
    fixture.bookEntry(500, "TRY", march1.addDays(1), "kalıp");
    // The EUR payment counts in the EUR balance but falls outside the TRY query.
    fixture.bookPayment(20, "EUR", march1.addDays(2), "yol");
    // The period's last day counts whole; the next day's midnight is outside it.
    fixture.bookPayment(300, "TRY", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30)), "avans");
    fixture.bookEntry(300, "TRY", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), "nisan");
    // Balances as the service computed them: entries of 1,000 + 500 + 300 = 1,800 against the 300
    // payment give -1,500 TRY, and the EUR payment gives +20.
    const EmployeeModel employee = fixture.employee();
    QCOMPARE(employee.balance->getValueForCurrency("TRY"), -1500.0);
    QCOMPARE(employee.balance->getValueForCurrency("EUR"), 20.0);

    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    // Built at the set time, the state yields the 1 to 31 March TRY query, so only the two March
    // entries and the avans payment come back.
    const EmployeeStatementDialogState state(employee);
    const StatementRecords records = fixture.fetchNow(state.query());
    QVERIFY(records);
    QCOMPARE(records->size(), 3);

    const PdfOutcome outcome = statementPdf(employee, state.periodText(), *records);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("statement_pdf"));
    // Rows appear newest first with the running balance 1,000, then 1,500, then 1,200 after the
    // payment.
    const QString text = PdfReading::oneLine(outcome.pdf);
    // The two 8-hour entries make 16 hours, shown as 2 days, and 24 weighted hours, shown as 3
    // days.
    for (const QString &expected :
         {QStringLiteral("Ali Veli"), QStringLiteral("15.03.2024 10:30"), QStringLiteral("Hesap Dökümü"),
          QStringLiteral("1 Mart 2024 - 31 Mart 2024 (TRY)"), QStringLiteral("Toplam Çalışma Süreleri"),
          QStringLiteral("Normal Çarpanlı"), QStringLiteral("Normal Mesai 2 Gün 3 Gün"),
          QStringLiteral("Fazla Mesai 0 Saat 0 Saat"), QStringLiteral("Toplam 2 Gün 3 Gün"),
          QStringLiteral("Tarih Proje Çalışma Türü Açıklama Tutar Bakiye"),
          QStringLiteral("31.03.2024 Ödeme avans ₺300.00 ₺1,200.00"),
          QStringLiteral("02.03.2024 Köprü Yolu Tam Gün x1.5 kalıp ₺500.00 ₺1,500.00"),
          QStringLiteral("01.03.2024 Köprü Yolu Tam Gün x1.5 temel ₺1,000.00 ₺1,000.00")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
    // The footer 1/1 closes the text, so no second page was made.
    QVERIFY(text.endsWith(QStringLiteral("1/1 ")));
    // Neither the April entry nor the EUR payment may appear.
    QVERIFY(!text.contains(QStringLiteral("nisan")));
    QVERIFY(!text.contains(QStringLiteral("yol")));
    // The balances under the name, TRY before EUR, each as the employee's side.
    const qsizetype lira = text.indexOf(QStringLiteral("TRY: ₺1,500.00"));
    QVERIFY(lira >= 0);
    QVERIFY(text.indexOf(QStringLiteral("EUR: -€20.00")) > lira);
}

void TestReports::longStatementSpillsToSecondPage()
{
    QList<LedgerModel> records;
    // Sixty records with the same day, times and amount differ only by description, which shows
    // where the page break falls.
    for (int i = 1; i <= 60; ++i) {
        LedgerModel record = shift("08:00", "16:00", "00:00");
        record.date = double(QDateTime(QDate(2024, 3, 1), QTime(9, 0)).toMSecsSinceEpoch());
        record.description = QStringLiteral("kayıt %1").arg(i);
        record.value = 100.0;
        record.currency = QStringLiteral("TRY");
        records.append(record);
    }
    const PdfOutcome outcome = statementPdf(named("Ali Veli"), QStringLiteral("Mart"), records);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("statement_long"));
    // Only the first page carries the name, title, totals and table header; the second continues
    // with the rows alone.
    QCOMPARE(PdfReading::pageCount(outcome.pdf), 2);
    const QString first = PdfReading::oneLine(outcome.pdf, 1, 1);
    const QString second = PdfReading::oneLine(outcome.pdf, 2, 2);
    QVERIFY(first.contains(QStringLiteral("Tarih Proje")));
    QVERIFY(first.contains(QStringLiteral("kayıt 1 ")));
    // Each page ends with its number out of the total.
    QVERIFY(first.endsWith(QStringLiteral("1/2 ")));
    QVERIFY(second.contains(QStringLiteral("kayıt 60 ")));
    QVERIFY(second.endsWith(QStringLiteral("2/2 ")));
    for (const QString &absent : {QStringLiteral("Tarih"), QStringLiteral("Hesap Dökümü"),
                                  QStringLiteral("Toplam Çalışma Süreleri"), QStringLiteral("Ali Veli")})
        QVERIFY2(!second.contains(absent), qPrintable(absent));
}

void TestReports::emptyStatement()
{
    // No records, no balances: the header row alone and zero totals.
    const PdfOutcome outcome =
        statementPdf(named("Ali Veli"), QStringLiteral("1 Mart 2024 - 31 Mart 2024 (TRY)"), {});
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("statement_empty"));
    const QString text = PdfReading::oneLine(outcome.pdf);
    QVERIFY(text.contains(QStringLiteral("Normal Mesai 0 Saat 0 Saat")));
    QVERIFY(text.contains(QStringLiteral("Toplam 0 Saat 0 Saat")));
    QVERIFY(text.endsWith(QStringLiteral("Tarih Proje Çalışma Türü Açıklama Tutar Bakiye 1/1 ")));
    QVERIFY(!text.contains(QStringLiteral("TRY:")));

    QFuture<void> completion = generateEmployeeStatementExcel(QStringLiteral("Hesap Dökümü"),
                                                              named("Ali Veli"), QStringLiteral("Mart"), {});
    WorkbookContent content;
    QVERIFY(exportedWorkbook(completion, &content));
    // Ten rows: the name, period, a blank and the header, then one empty row for the missing
    // records, the totals title and the four-row hours table.
    QCOMPARE(content.cells.size(), 4 + 1 + 1 + 4);
    QCOMPARE(content.rowTexts(3, 6), StatementTexts::tableHeader());
    QCOMPARE(content.rowTexts(4, 1), QStringList{""});
    QCOMPARE(content.rowTexts(5, 1), QStringList{"Toplam Çalışma Süreleri"});
    QCOMPARE(content.rowTexts(9, 3), (QStringList{"Toplam", "0 Saat", "0 Saat"}));
    // Even zero totals are written as numbers, not text.
    QVERIFY(content.cells[9][1].numeric && content.cells[9][2].numeric);
}

void TestReports::statementWorkbookOfBookedRecords()
{
    StatementFixture fixture;
    const QDateTime march1(QDate(2024, 3, 1), QTime(9, 0));
    fixture.bookEntry(1200, "TRY", march1);
    // The 500 payment the next day brings the running balance from 1,200 to 700.
    fixture.bookPayment(500, "TRY", march1.addDays(1), "avans");
    const EmployeeModel employee = fixture.employee();

    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    const EmployeeStatementDialogState state(employee);
    const StatementRecords records = fixture.fetchNow(state.query());
    QVERIFY(records);
    // The clock is reset after the query is built, so the export runs on the real clock.
    Clock::reset();

    QFuture<void> completion =
        generateEmployeeStatementExcel(StatementTexts::title(), employee, state.periodText(), *records);
    WorkbookContent content;
    QVERIFY(exportedWorkbook(completion, &content));
    // The file name is the employee's name, an underscore and 13 digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^Ali Veli_\\d{13}\\.xlsx$"))
                 .match(downloadedFiles().first())
                 .hasMatch(),
             qPrintable(downloadedFiles().first()));
    QCOMPARE(content.sheetNames, QStringList{"Hesap Dökümü"});
    QCOMPARE(content.rowTexts(0, 1), QStringList{"Ali Veli"});
    QCOMPARE(content.rowTexts(1, 1), QStringList{"1 Mart 2024 - 31 Mart 2024 (TRY)"});
    QCOMPARE(content.rowTexts(2, 1), QStringList{""});
    QCOMPARE(content.rowTexts(3, 6), StatementTexts::tableHeader());
    for (const WorkbookContent::Cell &cell : content.cells[3])
        QVERIFY(cell.bold && cell.centred);
    // Rows are newest first: the 2 March payment, then the 1 March entry.
    QCOMPARE(content.rowTexts(4, 6), (QStringList{"02.03.2024", "Ödeme", "", "avans", "₺500.00", "₺700.00"}));
    QVERIFY(!content.cells[4][0].bold);
    // Dates and amounts are numbers a spreadsheet sums and sorts: 2 March 2024 is day 45353.
    for (const int column : {0, 4, 5})
        QVERIFY2(content.cells[4][column].numeric, qPrintable(content.cells[4][column].text));
    QCOMPARE(content.cells[4][0].value, 45353.0);
    QCOMPARE(content.cells[4][4].value, 500.0);
    QCOMPARE(content.cells[4][5].value, 700.0);
    QVERIFY(!content.cells[4][1].numeric);
    QCOMPARE(content.rowTexts(5, 6),
             (QStringList{"01.03.2024", "Köprü Yolu", "Tam Gün x1.5", "", "₺1,200.00", "₺1,200.00"}));
    const QList<QStringList> totals{{""},
                                    {"Toplam Çalışma Süreleri"},
                                    {"", "Normal", "Çarpanlı"},
                                    {"Normal Mesai", "8 Saat", "12 Saat"},
                                    {"Fazla Mesai", "0 Saat", "0 Saat"},
                                    {"Toplam", "8 Saat", "12 Saat"}};
    // Six rows sit above the totals: the name, period, blank, header and the two records.
    QCOMPARE(content.cells.size(), 6 + totals.size());
    for (qsizetype i = 0; i < totals.size(); ++i)
        QCOMPARE(content.rowTexts(6 + i, totals[i].size()), totals[i]);
    // The hours are numbers of hours a spreadsheet sums.
    for (const qsizetype row : {9, 11}) {
        QVERIFY(content.cells[row][1].numeric && content.cells[row][2].numeric);
        QCOMPARE(content.cells[row][1].value, 8.0);
        QCOMPARE(content.cells[row][2].value, 12.0);
    }

    // A second export is a second file; without a name the file is the employee's "Personel".
    QFuture<void> again =
        generateEmployeeStatementExcel(StatementTexts::title(), employee, state.periodText(), *records);
    // A second export under the same name is saved separately; the pattern below accepts its "
    // (1)" suffix.
    QVERIFY(QTest::qWaitFor([&] { return again.isFinished(); }, 30000));
    QFuture<void> unnamed = generateEmployeeStatementExcel(StatementTexts::title(), named(QString()),
                                                           state.periodText(), *records);
    QVERIFY(QTest::qWaitFor([&] { return unnamed.isFinished(); }, 30000));
    const QStringList files = downloadedFiles();
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.filter(QRegularExpression(QStringLiteral("^Ali Veli_\\d{13}( \\(1\\))?\\.xlsx$"))).size(),
             2);
    const QStringList personel =
        files.filter(QRegularExpression(QStringLiteral("^Personel_\\d{13}\\.xlsx$")));
    QCOMPARE(personel.size(), 1);
    // The unnamed workbook's first row, the name cell, is empty.
    QCOMPARE(readWorkbook(QDir(downloads()).filePath(personel.first())).rowTexts(0, 1), QStringList{""});
}

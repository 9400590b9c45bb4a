/*
 * Tests the list workbooks of the employees, projects and contractors pages, and the balance sign
 * shared by list rows, summary figures, profile chips and workbook cells. Each test builds records
 * through the models' fromJson, starts an export that returns a QFuture, and reads the saved
 * workbook back through exportedWorkbook to compare cell texts, number flags and formats. Several
 * also check the file name in Downloads, the URL recorded as opened and the toast on the host. The
 * helpers build fixture records, dispatch by page kind and pad expected rows.
 */
#include "test_reports.h"

#include "accounts/accounts_list_item.h"
#include "accounts/balance_display_widget.h"
#include "contractors/contractor_list_item.h"
#include "dashboard/summary_figures.h"
#include "employees/employee_list_item.h"
#include "projects/project_list_item.h"
#include "records/account_model.h"
#include "records/balance_sign.h"
#include "reports/list_workbooks.h"
#include "reports/workbook_writer.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "workbook_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Local milliseconds of a day and time; the tests run in Europe/Istanbul.
qint64 localMsecs(int year, int month, int day, int hour, int minute)
{
    // A QDateTime built without a time spec is local time, so the same arguments give different
    // milliseconds in another zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Converts each element with Model::fromJson; an element that is not an object becomes an empty
// QJsonObject through toObject.
template<typename Model> QList<Model> recordsOf(const QJsonArray &array)
{
    QList<Model> records;
    for (const QJsonValue &value : array)
        records.append(Model::fromJson(value.toObject()));
    return records;
}

// The list workbook of a page ("employees", "projects" or "contractors") over records in their JSON form.
QFuture<void> exportList(const QString &kind, const QString &title, const QJsonArray &records)
{
    if (kind == QLatin1String("employees"))
        return generateEmployeeListExcel(title, recordsOf<EmployeeModel>(records));
    if (kind == QLatin1String("projects"))
        return generateProjectListExcel(title, recordsOf<ProjectModel>(records));
    // Any kind other than employees or projects falls through to contractors, whose generator
    // takes the records first and the title second.
    return generateContractorListExcel(recordsOf<ContractorModel>(records), title);
}

// One employee with every column filled, shared by several tests; the negative PLN rate and the
// negative TRY and positive EUR balances make the sign handling visible in the expected cells.
QJsonObject ayseKaya()
{
    return {
        {"_id", "employees/1"},
        {"name", "Ayşe Kaya"},
        {"email", "ayse@ornek.com.tr"},
        {"identity_number", "12345678901"},
        // Before 03:00 local time: the day before in UTC.
        {"birth_date", localMsecs(1990, 5, 17, 1, 30)},
        {"registration_date", localMsecs(2024, 1, 2, 0, 15)},
        {"gender", "FEMALE"},
        {"skills", QJsonArray{"kalıp", "demir"}},
        {"insurance_number", "SGK-77"},
        {"phones", QJsonArray{"0555", "0212"}},
        {"address", "Kadıköy, İstanbul"},
        {"hourly_rates", QJsonObject{{"TRY", 250}, {"USD", 12.5}, {"PLN", -5}}},
        {"description", "Kalıp ustası"},
        {"balance", QJsonObject{{"TRY", -1250}, {"EUR", 3.5}}},
    };
}

// Appends empty strings until there are columns entries; a longer list comes back unchanged, so
// padded({"Ali"}, 3) gives {"Ali", "", ""}.
QStringList padded(QStringList texts, qsizetype columns)
{
    while (texts.size() < columns)
        texts.append(QString());
    return texts;
}

} // namespace

// The expected header is the first workbook row. The employee one has 21 columns: ten texts, five
// hourly-rate columns, the description at 15 and five balance columns, each currency group in TRY,
// USD, EUR, PLN, AZN order.
void TestReports::headerRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("employees") << "employees" << ayseKaya()
                               << QStringList{"Adı Soyadı",
                                              "E-posta",
                                              "Kimlik No",
                                              "Doğum Tarihi",
                                              "Kayıt Tarihi",
                                              "Cinsiyet",
                                              "Beceriler",
                                              "Sigorta No",
                                              "Telefon",
                                              "Adres",
                                              "Saatlik Ücret (TRY ₺)",
                                              "Saatlik Ücret (USD $)",
                                              "Saatlik Ücret (EUR €)",
                                              "Saatlik Ücret (PLN zł)",
                                              "Saatlik Ücret (AZN ₼)",
                                              "Açıklama",
                                              "Bakiye (TRY ₺)",
                                              "Bakiye (USD $)",
                                              "Bakiye (EUR €)",
                                              "Bakiye (PLN zł)",
                                              "Bakiye (AZN ₼)"};
    QTest::newRow("projects") << "projects" << QJsonObject{{"name", "Kule A"}}
                              << QStringList{"Proje Adı",      "Yönetici",     "E-posta",
                                             "Telefon",        "Firma Ünvanı", "Vergi Dairesi",
                                             "Vergi Numarası", "Firma Adresi", "Açıklama",
                                             "Bakiye"};
    QTest::newRow("contractors") << "contractors" << QJsonObject{{"name", "Usta Yapı"}}
                                 << QStringList{"Adı Soyadı", "E-posta", "Telefon", "Açıklama", "Bakiye"};
}

void TestReports::headerRows()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, header);

    WorkbookContent content;
    QVERIFY(exportedWorkbook(exportList(kind, QStringLiteral("Liste"), {record}), &content));
    // A size of 2 means exactly the header and the one data row.
    QCOMPARE(content.rowTexts(0), header);
    QCOMPARE(content.cells.size(), 2);
    // The list workbooks carry no cell styles.
    for (const QList<WorkbookContent::Cell> &row : content.cells) {
        for (const WorkbookContent::Cell &cell : row)
            QVERIFY(!cell.bold && !cell.centred);
    }
}

// unsetAmounts makes the test reset hourlyRates and balance after parsing, so the empty-optional
// case is covered whatever fromJson fills in for missing keys.
void TestReports::employeeRows_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("unsetAmounts");
    QTest::addColumn<QStringList>("cells");

    // Employee balances appear inverted: TRY -1250 reads ₺1,250.00 and EUR 3.5 reads -€3.50, while
    // the negative PLN rate leaves its column empty.
    QTest::newRow("every column") << ayseKaya() << false
                                  << QStringList{"Ayşe Kaya", "ayse@ornek.com.tr", "12345678901",
                                                 "17.05.1990", "02.01.2024", "Kadın", "kalıp, demir",
                                                 "SGK-77", "0555, 0212", "Kadıköy, İstanbul",
                                                 // The rates above 0, each in its currency's column.
                                                 "₺250.00", "$12.50", "", "", "", "Kalıp ustası",
                                                 // With the sign and the format of the employees page.
                                                 "₺1,250.00", "$0.00", "-€3.50", "zł0.00", "₼0.00"};
    // Mixed-case MaLe still reads Erkek and an empty phone keeps its separator; balances are
    // inverted and rounded, USD 1234567.891 giving -$1,234,567.89 and EUR 0.125 giving -€0.13,
    // while AZN -0.001 rounds to ₼0.00.
    QTest::newRow("male in mixed case, no dates, rates not above 0")
        << QJsonObject{{"gender", "MaLe"},
                       {"phones", QJsonArray{"0555", ""}},
                       {"hourly_rates", QJsonObject{{"TRY", 0}, {"AZN", -3}}},
                       {"balance", QJsonObject{{"USD", 1234567.891}, {"EUR", 0.125}, {"AZN", -0.001}}}}
        << false
        << padded({"", "", "", "", "",      "Erkek",          "",       "",       "0555, ", "", "", "",
                   "", "", "", "", "₺0.00", "-$1,234,567.89", "-€0.13", "zł0.00", "₼0.00"},
                  21);
    // Without a gender the cell reads Erkek; with rates and balance reset the rate columns stay
    // empty and all five balance columns show zero.
    QTest::newRow("read without gender, no rates or balance")
        << QJsonObject{{"name", "Ali"}} << true
        << padded({"Ali", "", "", "", "", "Erkek", "",      "",      "",       "",       "",
                   "",    "", "", "", "", "₺0.00", "$0.00", "€0.00", "zł0.00", "₼0.00"},
                  21);
    // The unrecognised value other reads Kadın, the same text FEMALE gives in the first row.
    QTest::newRow("another gender") << QJsonObject{{"gender", "other"}} << false
                                    << padded({"", "", "",      "",      "",      "Kadın",  "",
                                               "", "", "",      "",      "",      "",       "",
                                               "", "", "₺0.00", "$0.00", "€0.00", "zł0.00", "₼0.00"},
                                              21);
}

void TestReports::employeeRows()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, unsetAmounts);
    QFETCH(QStringList, cells);

    // Resetting after fromJson is what lets a model reach the writer with its amounts unset.
    EmployeeModel employee = EmployeeModel::fromJson(record);
    if (unsetAmounts) {
        employee.hourlyRates.reset();
        employee.balance.reset();
    }
    WorkbookContent content;
    QVERIFY(exportedWorkbook(generateEmployeeListExcel(QStringLiteral("Personeller"), {employee}), &content));
    QCOMPARE(content.cells.size(), 2);
    // Compares the one data row across all 21 columns.
    QCOMPARE(content.rowTexts(1, 21), cells);
    // Rates, balances and dates are numbers (a date is a number of days, shown with a date format),
    // texts stay texts.
    const QList<WorkbookContent::Cell> &row = content.cells[1];
    for (qsizetype column = 0; column < row.size(); ++column) {
        const bool written = !row[column].text.isEmpty();
        // Column classes follow the header: 3 and 4 are dates, 10 to 14 and 16 to 20 are numbers,
        // and 15, the description, stays text; column 12 gives number true, column 15 false.
        const bool date = column == 3 || column == 4;
        const bool number = (column >= 10 && column != 15) || date;
        // Empty cells are skipped, as an unwritten cell carries neither type nor format; the
        // column index becomes the failure message.
        QVERIFY2(!written || row[column].numeric == number, qPrintable(QString::number(column)));
        QVERIFY2(!written || !date || row[column].format == QStringLiteral("dd.mm.yyyy"),
                 qPrintable(row[column].format));
    }
}

// Projects and contractors show one balance cell picked by default_currency: the USD project shows
// only its USD amount and ignores TRY 99, no currency falls back to TRY, and the unknown XYZ gives
// a bare 0. Unlike employees, these keep their stored sign, so TRY -20 reads -₺20.00.
void TestReports::balanceCells_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("noBalance");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("USD project, every column")
        << "projects"
        << QJsonObject{{"name", "Kule A"},
                       {"owner", "Mehmet Demir"},
                       {"email", "mehmet@kule.com.tr"},
                       {"phones", QJsonArray{"0216", "0532"}},
                       {"company_title", "Kule Yapı A.Ş."},
                       {"tax_office", "Kadıköy"},
                       {"tax_number", "1234567890"},
                       {"company_address", "Moda Cd. 5"},
                       {"description", "Blok A"},
                       {"default_currency", "USD"},
                       {"balance", QJsonObject{{"USD", 1234.5}, {"TRY", 99}}}}
        << false
        << QStringList{"Kule A",  "Mehmet Demir", "mehmet@kule.com.tr", "0216, 0532", "Kule Yapı A.Ş.",
                       "Kadıköy", "1234567890",   "Moda Cd. 5",         "Blok A",     "$1,234.50"};
    QTest::newRow("project without currency, negative")
        << "projects" << QJsonObject{{"name", "Depo"}, {"balance", QJsonObject{{"TRY", -20}, {"USD", 5}}}}
        << false << padded({"Depo", "", "", "", "", "", "", "", "", "-₺20.00"}, 10);
    QTest::newRow("EUR project without balance")
        << "projects" << QJsonObject{{"default_currency", "EUR"}} << true
        << padded({"", "", "", "", "", "", "", "", "", "€0.00"}, 10);
    QTest::newRow("contractor, every column")
        << "contractors" << QJsonObject{{"name", "Usta Yapı"},
                                        {"email", "usta@yapi.com"},
                                        {"phones", QJsonArray{"0533", ""}},
                                        {"description", "Sıva"},
                                        {"default_currency", "AZN"},
                                        {"balance", QJsonObject{{"AZN", 0.1}, {"TRY", 7}}}}
        << false << QStringList{"Usta Yapı", "usta@yapi.com", "0533, ", "Sıva", "₼0.10"};
    QTest::newRow("contractor in an unknown currency")
        << "contractors" << QJsonObject{{"default_currency", "XYZ"}} << false
        << padded({"", "", "", "", "0"}, 5);
    QTest::newRow("TRY contractor without balance")
        << "contractors" << QJsonObject{{"default_currency", "TRY"}} << true
        << padded({"", "", "", "", "₺0.00"}, 5);
}

void TestReports::balanceCells()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, record);
    QFETCH(bool, noBalance);
    QFETCH(QStringList, cells);

    QFuture<void> completion;
    // Exporting directly instead of through exportList lets the balance be reset after parsing.
    if (kind == QLatin1String("projects")) {
        ProjectModel project = ProjectModel::fromJson(record);
        if (noBalance)
            project.balance.reset();
        completion = generateProjectListExcel(QStringLiteral("Projeler"), {project});
    } else {
        ContractorModel contractor = ContractorModel::fromJson(record);
        if (noBalance)
            contractor.balance.reset();
        completion = generateContractorListExcel({contractor}, QStringLiteral("Yükleniciler"));
    }
    WorkbookContent content;
    QVERIFY(exportedWorkbook(completion, &content));
    // Only the row's first cells.size() columns are compared; the last cell, the balance, must be
    // a number even when it reads 0.
    QCOMPARE(content.rowTexts(1, cells.size()), cells);
    QVERIFY(content.cells[1].constLast().numeric);
}

// Sheet and file names are cleaned differently: blanks stay in the sheet but become underscores in
// the file; the 40-character title is cut to 31 characters for the sheet but kept whole in the
// file; a colon and a slash become underscores in both.
void TestReports::workbookHoldsOneSheetNamedAfterTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("file");

    QTest::newRow("page title") << "Yükleniciler"
                                << "Yükleniciler"
                                << "Yükleniciler.xlsx";
    QTest::newRow("blanks") << "Pasif Yükleniciler"
                            << "Pasif Yükleniciler"
                            << "Pasif_Yükleniciler.xlsx";
    QTest::newRow("40 characters") << "Şantiye Yüklenicileri Listesi Ağustos 26"
                                   << "Şantiye Yüklenicileri Listesi A"
                                   << "Şantiye_Yüklenicileri_Listesi_Ağustos_26.xlsx";
    QTest::newRow("characters unsafe in both") << "Liste: Ocak/Şubat"
                                               << "Liste_ Ocak_Şubat"
                                               << "Liste__Ocak_Şubat.xlsx";
}

void TestReports::workbookHoldsOneSheetNamedAfterTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, sheet);
    QFETCH(QString, file);

    WorkbookContent content;
    QVERIFY(exportedWorkbook(
        exportList(QStringLiteral("contractors"), title, {QJsonObject{{"name", "Usta"}}}), &content));
    // The one sheet, the one file and the one opened URL, the local path of that file, all follow
    // from the title.
    QCOMPARE(content.sheetNames, QStringList{sheet});
    QCOMPARE(downloadedFiles(), QStringList{file});
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QDir(downloads()).filePath(file))});
    // A contractor with only a name gives four empty texts and a TRY zero balance.
    QCOMPARE(content.rowTexts(1, 5), padded({"Usta", "", "", "", "₺0.00"}, 5));
    // The saved workbook is named in a toast.
    QTRY_COMPARE(ToastLayer::forHost(m_host.get())->toasts().size(), 1);
    // The tooltip of the toast's path label carries the saved path, ending in the file name.
    QVERIFY(
        ToastLayer::forHost(m_host.get())->toasts().first()->pathLabel()->toolTip().endsWith(u'/' + file));
}

void TestReports::emptyListWritesNothing()
{
    // Empty lists return futures that are already finished, checked at once without waiting.
    const QList<QFuture<void>> completions{generateEmployeeListExcel(QStringLiteral("Personeller"), {}),
                                           generateProjectListExcel(QStringLiteral("Projeler"), {}),
                                           generateContractorListExcel({}, QStringLiteral("Yükleniciler"))};
    for (const QFuture<void> &completion : completions)
        QVERIFY(completion.isFinished());
    // The short wait lets queued events run, so a late save, open or toast would still show in the
    // checks below.
    QTest::qWait(100);
    // Not even the Downloads folder is created, since init removed it.
    QVERIFY(!QFileInfo::exists(downloads()));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(ToastLayer::forHost(m_host.get())->toasts().isEmpty());
}

void TestReports::secondExportGetsNumberedName()
{
    // The second export holds two rows, so its file is told apart by size: header plus two gives 3
    // rows.
    const QJsonArray first{QJsonObject{{"name", "Birinci"}}};
    const QJsonArray second{QJsonObject{{"name", "İkinci"}}, QJsonObject{{"name", "Üçüncü"}}};
    WorkbookContent content;
    QVERIFY(exportedWorkbook(exportList(QStringLiteral("contractors"), QStringLiteral("Yükleniciler"), first),
                             &content));
    QFuture<void> again = exportList(QStringLiteral("contractors"), QStringLiteral("Yükleniciler"), second);
    QVERIFY(QTest::qWaitFor([&] { return again.isFinished(); }, 30000));

    // The earlier file is kept and the new one gets " (1)" before the extension; sorted by name,
    // the blank sorts before the dot, so the numbered file comes first.
    QCOMPARE(downloadedFiles(), (QStringList{"Yükleniciler (1).xlsx", "Yükleniciler.xlsx"}));
    const QDir folder(downloads());
    QCOMPARE(readWorkbook(folder.filePath("Yükleniciler.xlsx")).rowTexts(1).value(0),
             QStringLiteral("Birinci"));
    // Numbering changes only the file name, not the sheet name taken from the title.
    const WorkbookContent numbered = readWorkbook(folder.filePath("Yükleniciler (1).xlsx"));
    QCOMPARE(numbered.sheetNames, QStringList{"Yükleniciler"});
    QCOMPARE(numbered.cells.size(), 3);
    QCOMPARE(numbered.rowTexts(2).value(0), QStringLiteral("Üçüncü"));
    QCOMPARE(m_opened.size(), 2);
    // Each save is named in a toast of its own.
    QTRY_COMPARE(ToastLayer::forHost(m_host.get())->toasts().size(), 2);
    QVERIFY(ToastLayer::forHost(m_host.get())
                ->toasts()
                .last()
                ->pathLabel()
                ->toolTip()
                .endsWith(QStringLiteral("/Yükleniciler (1).xlsx")));
}

void TestReports::failingWriterShowsToastAndSavesNothing()
{
    // A temporary folder that is a file: nothing can be written below it, not even by root.
    const QString blocker = m_downloadsRoot.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // cleanup resets this to nullopt so later tests write normally.
    WorkbookWriter::setTemporaryFolder(blocker);

    QFuture<void> completion =
        exportList(QStringLiteral("employees"), QStringLiteral("Personeller"), {ayseKaya()});
    // Waited on directly, since exportedWorkbook would report failure on the empty folder before
    // the toast could be checked.
    QVERIFY(QTest::qWaitFor([&] { return completion.isFinished(); }, 30000));

    const QList<ToastCard *> shown = ToastLayer::forHost(m_host.get())->toasts();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->kind(), ToastCard::Kind::Error);
    QCOMPARE(shown.first()->title(), QStringLiteral("Hata"));
    QCOMPARE(shown.first()->message(), QStringLiteral("Excel dosyası oluşturulamadı!"));
    QVERIFY(downloadedFiles().isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void TestReports::largeExportLeavesUiThreadFree()
{
    // Ten thousand copies of one employee, differing only in name, make an export long enough to
    // outlast the call.
    QList<EmployeeModel> employees;
    const EmployeeModel ayse = EmployeeModel::fromJson(ayseKaya());
    for (int i = 0; i < 10000; ++i) {
        EmployeeModel employee = ayse;
        employee.name = QStringLiteral("Personel %1").arg(i);
        employees.append(employee);
    }
    // A 20 ms timer on the UI thread counts ticks during the export; at least two ticks show the
    // event loop kept running.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();

    QElapsedTimer clock;
    clock.start();
    QFuture<void> completion = generateEmployeeListExcel(QStringLiteral("Personeller"), employees);
    const qint64 callMs = clock.elapsed();
    // The future must still be running when the call returns, otherwise the work was done before
    // returning.
    QVERIFY2(!completion.isFinished(), "the export ran on the UI thread");
    employees.clear(); // the export works on its own copy
    WorkbookContent content;
    QVERIFY(exportedWorkbook(completion, &content));
    qInfo("call %lld ms, export %lld ms, %d ticks", callMs, clock.elapsed(), ticks);
    QVERIFY(ticks >= 2);
    // 10,001 rows are the header plus 10,000 employees; row 10000 is the last employee and column
    // 20 its AZN balance.
    QCOMPARE(content.cells.size(), 10001);
    QCOMPARE(content.rowTexts(10000).value(0), QStringLiteral("Personel 9999"));
    QCOMPARE(content.rowTexts(10000).value(20), QStringLiteral("₼0.00"));
}

// Employee balances are shown inverted, 2000 as -₺2,000.00 and -1749.83 as ₺1,749.83, while
// accounts, projects and contractors keep the stored sign. Account rows have an empty workbook
// text, which ends the test before any export is read.
void TestReports::balanceSigns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("stored");    // the balance in TRY as the service keeps it
    QTest::addColumn<QString>("shown");    // the list row, the profile chip and the dashboard card
    QTest::addColumn<QString>("workbook"); // the list workbook's balance cell

    QTest::newRow("a cash box") << "accounts" << 52599.25 << "₺52,599.25"
                                << "";
    QTest::newRow("an overdrawn account") << "accounts" << -150.0 << "-₺150.00"
                                          << "";
    QTest::newRow("an employee's advance") << "employees" << 2000.0 << "-₺2,000.00"
                                           << "-₺2,000.00";
    QTest::newRow("wages owed to an employee") << "employees" << -1749.83 << "₺1,749.83"
                                               << "₺1,749.83";
    QTest::newRow("a project") << "projects" << -300.0 << "-₺300.00"
                               << "-₺300.00";
    QTest::newRow("a contractor") << "contractors" << 75.5 << "₺75.50"
                                  << "₺75.50";
}

void TestReports::balanceSigns()
{
    QFETCH(QString, kind);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, workbook);

    // A minimal record per kind, holding one TRY balance.
    const QJsonObject json{{"_id", kind + QStringLiteral("/x")},
                           {"_key", "x"},
                           {"name", "x"},
                           {"balance", QJsonObject{{"TRY", stored}}}};
    QString row;
    std::optional<CurrencyRates> balance;
    // Starts as Account and is replaced for the other kinds; it picks the sign used by the summary
    // figures and the chip.
    BalanceKind balanceKind = BalanceKind::Account;
    SummaryFigures figures;
    QFuture<void> exported;
    if (kind == QLatin1String("accounts")) {
        // Each branch wraps the record in a shared_ptr for SummaryFigures::of with a filter that
        // accepts every record, so the total is this one balance.
        const auto account = std::make_shared<AccountModel>(AccountModel::fromJson(json));
        row = AccountsListItem::getFormattedBalance(*account);
        balance = account->balance;
        figures =
            SummaryFigures::of(QList{account}, balanceKind, "TRY", [](const AccountModel &) { return true; });
    } else if (kind == QLatin1String("employees")) {
        const auto employee = std::make_shared<EmployeeModel>(EmployeeModel::fromJson(json));
        row = EmployeeListItem::getFormattedBalance(*employee);
        balance = employee->balance;
        balanceKind = BalanceKind::Employee;
        figures = SummaryFigures::of(QList{employee}, balanceKind, "TRY",
                                     [](const EmployeeModel &) { return true; });
        exported = generateEmployeeListExcel(QStringLiteral("Personeller"), {*employee});
    } else if (kind == QLatin1String("projects")) {
        const auto project = std::make_shared<ProjectModel>(ProjectModel::fromJson(json));
        row = ProjectListItem::balance(*project);
        balance = project->balance;
        balanceKind = BalanceKind::Project;
        figures =
            SummaryFigures::of(QList{project}, balanceKind, "TRY", [](const ProjectModel &) { return true; });
        exported = generateProjectListExcel(QStringLiteral("Projeler"), {*project});
    } else {
        const auto contractor = std::make_shared<ContractorModel>(ContractorModel::fromJson(json));
        row = ContractorListItem::getFormattedBalance(*contractor);
        balance = contractor->balance;
        balanceKind = BalanceKind::Contractor;
        figures = SummaryFigures::of(QList{contractor}, balanceKind, "TRY",
                                     [](const ContractorModel &) { return true; });
        exported = generateContractorListExcel({*contractor}, QStringLiteral("Yükleniciler"));
    }
    // The list row, the dashboard total and the chip must all give the same text.
    QCOMPARE(row, shown);
    QCOMPARE(SummaryFigures::amountText(figures.total, "TRY"), shown);
    // The profile panel's chip, as the record's page sets it up.
    BalanceDisplayWidget chips(balance, BalanceSign::inverted(balanceKind));
    QCOMPARE(chips.chips().size(), 1);
    QCOMPARE(chips.chips().first()->text(), shown);
    // No export was started for accounts, so exported stays an empty future and is never waited
    // on.
    if (workbook.isEmpty())
        return;
    WorkbookContent content;
    QVERIFY(exportedWorkbook(exported, &content));
    // The balance column: TRY is the first of the employee's five.
    const int column = kind == QLatin1String("employees") ? 16 : int(content.cells[1].size()) - 1;
    QCOMPARE(content.cells[1].value(column).text, workbook);
    QVERIFY(content.cells[1].value(column).numeric);
}

/*
 * Builds LedgerDetailsDialog from JSON ledger records and checks which rows it shows, the text in
 * each row, the colour marker beside the target's name, and how showLedgerDetailsDialog reuses
 * windows. fillLists seeds the global employee, project, contractor and account lists that the
 * dialog resolves ids against. shown reads a row's text either from its value label or from a
 * named cell of its embedded table. with derives variants of the two base records. Each data row
 * gives the expected row titles in order, then one title, an optional cell and the text that title
 * or cell must show.
 */
#include "test_ledger.h"

#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_details_table.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "shell/mdi/resizable_window.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QTest>

namespace {

// The lists the names come from; "projects/P1" twice, the last one renamed.
void fillLists()
{
    // replaceAll swaps out the whole list, so data left by an earlier test cannot change how a
    // name resolves.
    employeeList().replaceAll({std::make_shared<EmployeeModel>(
        EmployeeModel::fromJson({{"_id", "employees/E1"}, {"name", "ayşe demir"}}))});
    // Two projects share the id P1; the row "last of two projects" expects the second name, so the
    // lookup must settle on the last match.
    projectList().replaceAll(
        {std::make_shared<ProjectModel>(
             ProjectModel::fromJson({{"_id", "projects/P1"}, {"name", "eski ad"}})),
         std::make_shared<ProjectModel>(
             ProjectModel::fromJson({{"_id", "projects/P1"}, {"name", "merkez bina"}})),
         std::make_shared<ProjectModel>(ProjectModel::fromJson({{"_id", "projects/P3"}, {"name", "kule"}}))});
    contractorList().replaceAll({std::make_shared<ContractorModel>(
        ContractorModel::fromJson({{"_id", "contractors/C1"}, {"name", "usta yapı"}}))});
    // accounts/main has no name, which the row "unnamed main account" relies on to get the fixed
    // main-account label.
    accountsList().replaceAll(
        {std::make_shared<AccountModel>(AccountModel::fromJson({{"_id", "accounts/main"}})),
         std::make_shared<AccountModel>(
             AccountModel::fromJson({{"_id", "accounts/A1"}, {"name", "banka"}}))});
}

// The text a row shows: its value label, or the value of `cell` in its table.
QString shown(const LedgerDetailsDialog &dialog, const QString &title, const QString &cell)
{
    // A missing row yields an empty string, so a row that must be absent compares equal to an
    // expected "", as in "empty target".
    QWidget *row = dialog.row(title);
    if (!row)
        return QString();
    // With a cell name, the text comes from the row's LedgerDetailsTable rather than its label.
    if (!cell.isEmpty()) {
        auto *table = row->findChild<LedgerDetailsTable *>();
        return table ? table->valueOf(cell) : QString();
    }
    // Only a child label named "value" counts; other labels in the row, such as the kind icon, are
    // skipped.
    auto *value = row->findChild<QLabel *>(QStringLiteral("value"));
    return value ? value->text() : QString();
}

// Base payment: an account paying an employee in USD.
const QJsonObject kPayment{{"_id", "ledger/1"},
                           {"_from", "accounts/main"},
                           {"_to", "employees/E1"},
                           {"value", 1500},
                           {"currency", "USD"},
                           {"date", 1741132800000.0}, // 5 March 2025, 03:00 in Istanbul
                           {"description", "avans <b>ödemesi</b>"},
                           {"tags", QJsonArray{"payment"}}};

// Base timesheet: an employee's hours on project P3, with no currency and a date of 0, so the rows
// built from it test the defaults.
const QJsonObject kTimesheet{{"_id", "ledger/2"},
                             {"_from", "employees/E1"},
                             {"_to", "accounts/claims"},
                             {"project_link_id", "projects/P3"},
                             {"value", 960},
                             {"hourly_wage", 120},
                             {"date", 0},
                             {"start_time", "08:00"},
                             {"end_time", "17:00"},
                             {"break_time", "01:00"},
                             {"wage_multiplier", 1.5},
                             {"is_overtime", false},
                             {"tags", QJsonArray{"tallet"}}};

// record arrives by value, so the shared constants are never changed; changes are inserted over
// existing members, then removed names are dropped. For example, with(kPayment, {}, {"currency"})
// is the payment without a currency.
QJsonObject with(QJsonObject record, const QJsonObject &changes, const QStringList &removed = {})
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    for (const QString &member : removed)
        record.remove(member);
    return record;
}

} // namespace

void TestLedger::detailsRows_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");

    // The two title lists each kind of record shows by default; rows that add or drop a section
    // give their own list.
    const QStringList payment{"ID", "Tarih", "Açıklama", "Kaynak", "Hedef", "Finansal Bilgiler"};
    const QStringList timesheet{"ID", "Tarih", "Açıklama", "Proje", "Normal Mesai", "Finansal Bilgiler"};
    QTest::newRow("payment date") << kPayment << payment << "Tarih"
                                  << ""
                                  << "5 Mart Çarşamba 2025";
    // The expected text keeps the markup exactly as stored.
    QTest::newRow("description as plain text") << kPayment << payment << "Açıklama"
                                               << ""
                                               << "avans <b>ödemesi</b>";
    QTest::newRow("unnamed main account") << kPayment << payment << "Kaynak"
                                          << ""
                                          << "Ana Hesap";
    // The target's name is shown with each word capitalized, while the timesheet's project row
    // below expects the name exactly as stored.
    QTest::newRow("employee") << kPayment << payment << "Hedef"
                              << ""
                              << "Ayşe Demir";
    // The amount is formatted in the record's own currency symbol with two decimals: 1500 in USD
    // reads $1,500.00.
    QTest::newRow("amount in its currency") << kPayment << payment << "Finansal Bilgiler"
                                            << "İşlem Tutarı"
                                            << "$1,500.00";
    // Special account ids get fixed labels of their own, whether or not they are in the accounts
    // list.
    QTest::newRow("general revenues")
        << with(kPayment, {{"_from", "accounts/other_revenues"}}) << payment << "Kaynak"
        << ""
        << "Genel Gelirler Hesabı";
    QTest::newRow("general expenses")
        << with(kPayment, {{"_to", "accounts/other_expenses"}}) << payment << "Hedef"
        << ""
        << "Genel Giderler Hesabı";
    // For an id not found, the fallback label depends on the collection before the slash:
    // accounts, employees and projects each have their own, and an id with no slash gets the plain
    // one.
    QTest::newRow("unknown account") << with(kPayment, {{"_to", "accounts/zz"}}) << payment << "Hedef"
                                     << ""
                                     << "Bilinmeyen Hesap";
    QTest::newRow("id without slash") << with(kPayment, {{"_to", "kasa"}}) << payment << "Hedef"
                                      << ""
                                      << "Bilinmeyen";
    QTest::newRow("unknown employee") << with(kPayment, {{"_to", "employees/zz"}}) << payment << "Hedef"
                                      << ""
                                      << "Bilinmeyen Çalışan";
    QTest::newRow("last of two projects") << with(kPayment, {{"_from", "projects/P1"}}) << payment << "Kaynak"
                                          << ""
                                          << "Merkez Bina";
    QTest::newRow("unknown project") << with(kPayment, {{"_from", "projects/zz"}}) << payment << "Kaynak"
                                     << ""
                                     << "Bilinmeyen Proje";
    // A project-contractor link is named from the record's own project_link_id and
    // contractor_link_id, joined by an arrow, without looking up the link itself.
    QTest::newRow("link by its record's ids") << with(kPayment, {{"_to", "project_contractors/L1"},
                                                                 {"project_link_id", "projects/P1"},
                                                                 {"contractor_link_id", "contractors/C1"}})
                                              << payment << "Hedef"
                                              << ""
                                              << "Merkez Bina → Usta Yapı";
    // A project id that resolves to nothing falls back to the bare word for project, while the
    // contractor half still resolves.
    QTest::newRow("link whose project is gone") << with(kPayment, {{"_to", "project_contractors/L1"},
                                                                   {"project_link_id", "projects/gone"},
                                                                   {"contractor_link_id", "contractors/C1"}})
                                                << payment << "Hedef"
                                                << ""
                                                << "Proje → Usta Yapı";
    // Without either link id, the whole target falls back to the unknown-contractor label.
    QTest::newRow("link without ids")
        << with(kPayment, {{"_to", "project_contractors/L1"}}) << payment << "Hedef"
        << ""
        << "Bilinmeyen Yüklenici";
    // An empty target drops the Hedef row altogether, so the expected title list omits it.
    QTest::newRow("empty target") << with(kPayment, {{"_to", ""}})
                                  << QStringList{"ID", "Tarih", "Açıklama", "Kaynak", "Finansal Bilgiler"}
                                  << "Hedef"
                                  << ""
                                  << "";
    // With no currency member the amount is formatted in lira: ₺1,500.00.
    QTest::newRow("no currency") << with(kPayment, {}, {"currency"}) << payment << "Finansal Bilgiler"
                                 << "İşlem Tutarı"
                                 << "₺1,500.00";
    // A payment's financial table has no hourly-wage cell, so the lookup gives "".
    QTest::newRow("no hourly wage on a payment") << kPayment << payment << "Finansal Bilgiler"
                                                 << "Saatlik Ücret"
                                                 << "";
    // The Belgeler row appears only when the attachments list is non-empty; it has no value label,
    // so its shown text is "" either way.
    QTest::newRow("empty attachments")
        << with(kPayment, {{"attachments", QJsonArray()}}) << payment << "Belgeler"
        << ""
        << "";
    QTest::newRow("attachments") << with(kPayment,
                                         {{"attachments", QJsonArray{"/ledger_expenses/x/fatura.pdf"}}})
                                 << (payment + QStringList{"Belgeler"}) << "Belgeler"
                                 << ""
                                 << "";

    // A date of 0 is formatted as the epoch day, not treated as missing.
    QTest::newRow("timesheet date 0") << kTimesheet << timesheet << "Tarih"
                                      << ""
                                      << "1 Ocak Perşembe 1970";
    QTest::newRow("timesheet project") << kTimesheet << timesheet << "Proje"
                                       << ""
                                       << "kule";
    QTest::newRow("timesheet multiplier") << kTimesheet << timesheet << "Normal Mesai"
                                          << "Çarpan"
                                          << "1.5x";
    // Multipliers always show one decimal followed by x: 2 reads 2.0x and 1.5 reads 1.5x.
    QTest::newRow("whole multiplier")
        << with(kTimesheet, {{"wage_multiplier", 2}}) << timesheet << "Normal Mesai"
        << "Çarpan"
        << "2.0x";
    QTest::newRow("no multiplier") << with(kTimesheet, {}, {"wage_multiplier"}) << timesheet << "Normal Mesai"
                                   << "Çarpan"
                                   << "";
    QTest::newRow("timesheet break") << kTimesheet << timesheet << "Normal Mesai"
                                     << "Mola"
                                     << "01:00";
    QTest::newRow("hourly wage") << kTimesheet << timesheet << "Finansal Bilgiler"
                                 << "Saatlik Ücret"
                                 << "₺120.00";
    // Without start_time the Normal Mesai row is left out, while the amount is still shown from
    // the stored value.
    QTest::newRow("no start time") << with(kTimesheet, {}, {"start_time"})
                                   << QStringList{"ID", "Tarih", "Açıklama", "Proje", "Finansal Bilgiler"}
                                   << "Finansal Bilgiler"
                                   << "İşlem Tutarı"
                                   << "₺960.00";
    // is_overtime adds a Fazla Mesai row whose multiplier comes from overtime_multiplier.
    QTest::newRow("overtime") << with(kTimesheet, {{"is_overtime", true},
                                                   {"overtime_start_time", "18:00"},
                                                   {"overtime_multiplier", 2}})
                              << QStringList{"ID",           "Tarih",       "Açıklama",         "Proje",
                                             "Normal Mesai", "Fazla Mesai", "Finansal Bilgiler"}
                              << "Fazla Mesai"
                              << "Çarpan"
                              << "2.0x";
    // An overtime record with no end time shows an empty Bitiş cell rather than dropping the row.
    QTest::newRow("overtime without end")
        << with(kTimesheet, {{"is_overtime", true}, {"overtime_start_time", "18:00"}})
        << QStringList{"ID", "Tarih", "Açıklama", "Proje", "Normal Mesai", "Fazla Mesai", "Finansal Bilgiler"}
        << "Fazla Mesai"
        << "Bitiş"
        << "";
}

void TestLedger::detailsRows()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, titles);
    QFETCH(QString, title);
    QFETCH(QString, cell);
    QFETCH(QString, value);

    fillLists();
    // The dialog is built directly, not shown in a window, so its rows can be read at once.
    const LedgerDetailsDialog dialog(LedgerModel::fromJson(record), EmployeeModel());
    QCOMPARE(dialog.rowTitles(), titles);
    QCOMPARE(shown(dialog, title, cell), value);
}

void TestLedger::detailsNameColours_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("employee") << "employees/E1" << employeeTabColor;
    QTest::newRow("project") << "projects/P1" << projectsTabColor;
    QTest::newRow("account") << "accounts/A1" << accountingTabColor;
    QTest::newRow("link") << "project_contractors/L1" << contractorsTabColor;
    // Any target outside the four known collections gets this one fixed colour.
    QTest::newRow("anything else") << "kasa" << quint32(0xFF9E9E9E);
}

void TestLedger::detailsNameColours()
{
    QFETCH(QString, target);
    QFETCH(quint32, colour);
    fillLists();
    const LedgerDetailsDialog dialog(LedgerModel::fromJson(with(kPayment, {{"_to", target}})),
                                     EmployeeModel());
    QWidget *row = dialog.row(QStringLiteral("Hedef"));
    QVERIFY(row);
    auto *mark = row->findChild<QLabel *>(QStringLiteral("kindIcon"));
    QVERIFY(mark);
    // The icon carries its colour as a "colour" property, so the test can compare numbers rather
    // than pixels.
    QCOMPARE(mark->property("colour").value<quint32>(), colour);
}

void TestLedger::detailsOpenOneWindowPerRecord()
{
    // Installs a controller over a 1280×800 layer, so the dialogs open as windows inside it and
    // can be counted.
    QWidget layer;
    layer.resize(1280, 800);
    MdiController controller;
    controller.setLayer(&layer);
    installMdiController(&controller);
    layer.show();

    const LedgerModel payment = LedgerModel::fromJson(kPayment);
    showLedgerDetailsDialog(payment, EmployeeModel());
    // Showing the same record a second time reuses its window instead of opening another.
    showLedgerDetailsDialog(payment, EmployeeModel());
    QCOMPARE(controller.windows().size(), 1);
    ResizableWindow *window = controller.windows().first();
    QCOMPARE(window->title(), Formating().capitalize(QStringLiteral("İşlem Detayları")));
    QCOMPARE(window->windowSize(), QSizeF(400, 500));
    // The window's key is the class name followed by the record id, here "LedgerDetailsDialog" +
    // "ledger/1", which is how the second call finds the first window.
    QCOMPARE(window->refKey(), QStringLiteral("LedgerDetailsDialogledger/1"));
    // The title follows a change of language as the rows do.
    lang().replaceAll({{"L253", "Transaction Details"}});
    QCOMPARE(window->title(), QStringLiteral("Transaction Details"));
    // Restores an empty table so later tests see the default texts.
    lang().replaceAll({});

    showLedgerDetailsDialog(LedgerModel::fromJson(kTimesheet), EmployeeModel());
    QCOMPARE(controller.windows().size(), 2);
    // A record without an id opens a window of its own each time.
    LedgerModel unsaved = payment;
    // With the id cleared, each call gets a window of its own: two more, four in all.
    unsaved.id = QJsonValue();
    showLedgerDetailsDialog(unsaved, EmployeeModel());
    showLedgerDetailsDialog(unsaved, EmployeeModel());
    QCOMPARE(controller.windows().size(), 4);
    // Uninstalls the controller before its stack object goes, so later tests cannot reach a
    // dangling pointer.
    installMdiController(nullptr);
}

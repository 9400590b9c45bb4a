/*
 * Builds an employee's statement as a single-sheet workbook and saves it under a timestamped name.
 * employeeStatementSheet lays out the rows on the calling thread, and
 * generateEmployeeStatementExcel hands that sheet to saveWorkbook. A TimeFormatError thrown while
 * the rows are built stops the save and is shown to the user instead.
 */
#include "reports/employee_statement_excel.h"

#include "reports/employee_statement.h"
#include "reports/list_workbook_export.h"
#include "shell/controls/custom_snack_bar.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

WorkbookSheet employeeStatementSheet(const QString &title, const EmployeeModel &employee,
                                     const QString &period, const QList<LedgerModel> &records)
{
    // Both calls read every record's time, so either may throw TimeFormatError.
    const WorkHourTotals totals = calculateTotalHours(records);
    // Passes std::nullopt and an empty string where the PDF passes "-" and " ".
    const QList<StatementRow> rows = statementRows(employee, records, std::nullopt, QString());

    WorkbookSheet sheet{title, {}};
    // The nine fixed rows (name, period, blank, header, blank, hours title, hours header, three
    // figures) fit in the ten extra rows reserved.
    sheet.rows.reserve(rows.size() + 10);
    sheet.appendTexts({employee.name.value_or(QString())});
    sheet.appendTexts({period});
    sheet.appendTexts({QString()});
    WorkbookRow header;
    // Each header cell is built with both flags set, which the header comment gives as bold and
    // centred.
    for (const QString &text : StatementTexts::tableHeader())
        header.append({text, true, true});
    sheet.rows.append(header);
    // Dates and amounts as numbers a spreadsheet sums and sorts, shown as the program writes them.
    const QString datePattern = Formating().datePattern();
    for (const StatementRow &row : rows) {
        WorkbookRow cells = textCells(row.texts());
        // A date cell is made only when the row has a valid day and the locale gives a pattern;
        // otherwise the text from row.texts() stays.
        if (row.day.isValid() && !datePattern.isEmpty())
            cells[0] = WorkbookCell::day(row.day, datePattern);
        // The fifth and sixth columns, amount and running balance, become money cells in the row's
        // own currency.
        cells[4] = WorkbookCell::money(row.amountValue, row.currency);
        cells[5] = WorkbookCell::money(row.balanceValue, row.currency);
        sheet.rows.append(cells);
    }
    sheet.appendTexts({QString()});
    sheet.appendTexts({StatementTexts::hoursTitle()});
    // The hours as numbers of hours ("12 Saat", "7.5 Saat"), which a spreadsheet sums; the titles
    // as the documents print them.
    const QList<QStringList> table = StatementTexts::hoursTable(totals);
    // Quotes are stripped because the word is placed inside a quoted literal of the number format,
    // where a quote would end that literal early.
    const QString hourWord = AppLocale().getLang(QStringLiteral("Saat"), QStringLiteral("L445")).remove(u'"');
    const auto hours = [&hourWord](double value) {
        WorkbookCell cell;
        cell.number = value;
        // A value of 7.5 shows as "7.5" followed by the word, but the cell stays the number 7.5.
        cell.numberFormat = QStringLiteral("General\" ") + hourWord + u'"';
        return cell;
    };
    // Normal, overtime and their sum, each as plain hours and as hours with the multiplier: 8/8
    // and 2/3 give a total row of 10/11.
    const QList<std::pair<double, double>> figures{
        {totals.normalHours, totals.normalHoursWithMultiplier},
        {totals.overtimeHours, totals.overtimeHoursWithMultiplier},
        {totals.normalHours + totals.overtimeHours,
         totals.normalHoursWithMultiplier + totals.overtimeHoursWithMultiplier}};
    // Row 0 of the text table is the hours header, written as text.
    sheet.appendTexts(table.value(0));
    for (qsizetype i = 0; i < figures.size(); ++i) {
        // Only the label of each text row is kept, and the two numeric cells take the place of its
        // texts. value() yields an empty list for a missing row, so a short table leaves the label
        // blank.
        WorkbookRow row = textCells({table.value(i + 1).value(0)});
        row << hours(figures[i].first) << hours(figures[i].second);
        sheet.rows.append(row);
    }
    return sheet;
}

QFuture<void> generateEmployeeStatementExcel(const QString &title, const EmployeeModel &employee,
                                             const QString &period, const QList<LedgerModel> &records)
{
    WorkbookSheet sheet;
    try {
        sheet = employeeStatementSheet(title, employee, period, records);
    } catch (const TimeFormatError &failure) {
        CustomSnackBar().error(failure.message(),
                               AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
        // A ready future lets callers waiting on the save finish once the error has been shown.
        return QtFuture::makeReadyFuture();
    }
    const QString name = employee.name.value_or(QString());
    // A name N gives "N_12345.xlsx" at 12345 ms; an empty or missing name gives
    // "Personel_12345.xlsx".
    const QString fileName = (name.isEmpty() ? QStringLiteral("Personel") : name) + u'_' +
                             QString::number(Clock::nowMs()) + QStringLiteral(".xlsx");
    return saveWorkbook(std::move(sheet), fileName);
}

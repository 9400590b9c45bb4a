#pragma once

#include "records/money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One cell of a sheet: a text, bold and centred on request; or a number or a date, which a
// spreadsheet sums and sorts, shown through a number format as the program writes it.
struct WorkbookCell
{
    QString text;
    bool bold = false;
    bool centred = false;
    std::optional<double> number;
    std::optional<QDate> date;
    // The spreadsheet's format code of a number or date cell; empty: "General".
    QString numberFormat;

    // An amount shown as Formating::money shows it ("₺1,875.00", "-₺20.00"); a currency outside the
    // table shows the plain number. An amount that is not valid is an empty cell.
    static WorkbookCell money(Money amount, const QString &currency);
    // An amount shown as the symbol, a blank and two decimals without grouping ("₺ -1250.00").
    static WorkbookCell plainMoney(Money amount, const QString &currency);
    // A day shown with a date pattern of Qt's letters ("dd.MM.yyyy" shows 11.12.2026); an invalid
    // date is an empty cell.
    static WorkbookCell day(const QDate &date, const QString &pattern);
};

using WorkbookRow = QList<WorkbookCell>;

// Plain text cells.
WorkbookRow textCells(const QStringList &texts);

// A workbook of one sheet of text cells, the rows from the top, each row's cells from the left.
struct WorkbookSheet
{
    QString title;
    QList<WorkbookRow> rows;

    // Appends a row of plain text cells.
    void appendTexts(const QStringList &texts);
};

// Writes workbooks (".xlsx") with libxlsxwriter. The writer works on a file, so each workbook goes
// through a temporary file that is read back and removed. `write` may run on any thread: it touches
// nothing shared.
class WorkbookWriter
{
public:
    // The workbook's bytes; empty when the writer fails. The temporary file goes into `folder`. The
    // sheet is named after the title made valid (`sheetName`); an empty text writes no cell, and a
    // text longer than a cell holds (32,767 characters) is cut there.
    static QByteArray write(const WorkbookSheet &sheet, const QString &folder);

    // The title as a sheet name the writer accepts: each of []:*?/\ as "_", at most 31 characters,
    // no apostrophe at either end. Empty for a title that leaves nothing, in which case the writer
    // names the sheet itself.
    static QString sheetName(const QString &title);

    // The folder for `write`'s temporary files: the system's unless a test set another;
    // `std::nullopt` brings the system's back. Both on the UI thread.
    static void setTemporaryFolder(std::optional<QString> folder);
    static QString temporaryFolder();
};

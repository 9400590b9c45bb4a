#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One cell of a sheet: a text, bold and centred on request.
struct WorkbookCell
{
    QString text;
    bool bold = false;
    bool centred = false;
};

using WorkbookRow = QList<WorkbookCell>;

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

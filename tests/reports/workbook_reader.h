#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a saved workbook holds, read back from its XML parts with `unzip -p`.
struct WorkbookContent
{
    struct Cell
    {
        // A number or date cell's text as a spreadsheet shows it through the cell's number format
        // (the few shapes of format the program writes are rendered here), else the cell's text.
        QString text;
        bool bold = false;
        bool centred = false;
        bool numeric = false; // a number (or a date, which is a number of days) in the sheet's XML
        double value = 0;
        QString format; // the number format's code; empty for "General"
    };

    // Empty when the file could not be read.
    QStringList sheetNames;
    // The first sheet's cells by row and column; a cell never written is an empty one.
    QList<QList<Cell>> cells;

    // The texts of row `row` (0 is the first), padded with empty texts to at least `columns`.
    QStringList rowTexts(qsizetype row, qsizetype columns = 0) const;
};

WorkbookContent readWorkbook(const QString &path);

// A number as a spreadsheet shows it through a format code of the shapes the program writes:
// quoted texts, "#,##0.00", "0.00" or "General", a second section for negative numbers, and dates
// of d, dd, m, mm and yyyy with literal separators. An empty code shows the shortest decimal text.
QString shownNumber(double value, const QString &format);

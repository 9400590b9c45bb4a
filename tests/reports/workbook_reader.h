#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a saved workbook holds, read back from its XML parts with `unzip -p`.
struct WorkbookContent
{
    struct Cell
    {
        QString text;
        bool bold = false;
        bool centred = false;
    };

    // Empty when the file could not be read.
    QStringList sheetNames;
    // The first sheet's cells by row and column; a cell never written is an empty one.
    QList<QList<Cell>> cells;

    // The texts of row `row` (0 is the first), padded with empty texts to at least `columns`.
    QStringList rowTexts(qsizetype row, qsizetype columns = 0) const;
};

WorkbookContent readWorkbook(const QString &path);

#pragma once

#include "localised_text.h"

#include <QList>
#include <QString>

// A category of an expense. A ledger record of an expense carries the category's value among its
// tags, beside "expense".
struct ExpenseCategory
{
    // The code stored in records: an ASCII spelling of the Turkish word.
    QString value;
    LocalisedText name;
    // Code point of the glyph in the Material Symbols (outlined) icon font.
    char32_t icon;
    // ARGB of a Material Design palette colour.
    quint32 color;
};

// The 21 categories in the order the expense picker offers them; the picker starts on the first.
const QList<ExpenseCategory> &expenseCategories();

// The label of the first category with exactly this value, or the value itself when none has it.
QString getExpenseCategoryName(const QString &value, const TextLookup &lookup);

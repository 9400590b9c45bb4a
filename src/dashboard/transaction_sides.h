#pragma once

#include <QColor>
#include <QString>

struct LedgerModel;

// One side of a money movement as the recent transactions card names it: the counterpart's text,
// the symbol of its kind and the symbol's colour.
struct TransactionSide
{
    QString text;
    char32_t icon = 0;
    QColor colour;

    bool operator==(const TransactionSide &) const = default;

    // The side of `record` it came from ("_from") or went to ("_to"). Its kind is the collection of the
    // side's id: employees, projects and accounts are named from their global lists (the last element
    // with that "_id"; the empty text when none is found), the two general accounts by their fixed
    // names; a project-contractor link by the record's project and contractor ("Proje → Yüklenici"
    // where they are not found or unnamed); any other kind is "Gider" on the from side and "Gelir"
    // on the to side.
    static TransactionSide of(const LedgerModel &record, bool fromSide);
};

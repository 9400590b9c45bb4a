#pragma once

#include <QColor>
#include <QList>
#include <QString>

struct EmployeeModel;
struct LedgerModel;

// What one row of the recent timesheet entries card shows, apart from the avatar.
struct RecentTalletRow
{
    // One hours chip: a timer symbol in `colour`, the hours and, unless the multiplier is 1, "x1.5".
    struct Chip
    {
        QColor colour;
        QString hours;
        QString multiplier;

        bool operator==(const Chip &) const = default;
    };

    QString name;
    QString project;
    QString description;
    QList<Chip> chips;
    QString amount;

    static RecentTalletRow of(const LedgerModel &entry, const EmployeeModel &employee);

    // The normal hours (unweighted, to two decimals) when the entry has a start and an end, then the
    // overtime hours when its overtime is on. An unreadable time counts 0 hours.
    static QList<Chip> chipsOf(const LedgerModel &entry);
};

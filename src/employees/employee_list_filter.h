#pragma once

#include <QSet>
#include <QString>

struct EmployeeModel;

// Which employees the employees page lists: those the signed-in user may see, active or passive as
// the filter says, and whose name holds the search text.
class EmployeeListFilter
{
public:
    // The restriction of the current sign-in: an "admin" sees everyone; a user without the
    // "employees" key sees the ids of the "employees" entry of the own login record, everyone when
    // it lists none.
    static EmployeeListFilter current(const QString &filter, const QString &search);

    // "active" keeps employees that are not archived, "inactive" the archived ones.
    bool accepts(const EmployeeModel &employee) const;

    bool operator==(const EmployeeListFilter &) const = default;

private:
    QSet<QString> m_allowed; // empty: everyone
    bool m_archived = false;
    QString m_search; // lower-cased
};

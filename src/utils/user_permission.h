#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What the signed-in user may see and do, decided by the role keys of the last sign-in.
class UserPermission
{
public:
    // True when the role list is empty, holds "manager", or holds the key (exact, case-sensitive).
    static bool hasPermission(const QString &key, const QStringList &roles);
    // The same test against the roles of the current sign-in.
    static bool hasPermission(const QString &key);
    // May the user write timesheet entries for employees.
    static bool isPermitted();
};

// The grantable permission keys in display order, each with its label in the language that was
// active when the list was first used.
const QList<std::pair<QString, QString>> &roleList();
// The same keys, each with its label in the language chosen now.
QList<std::pair<QString, QString>> roleListNow();

/*
 * Builds a filter from the signed-in user's permissions, the active/passive choice and the search
 * text, then tests one employee at a time against it. All three rules are checked in turn, and any
 * failure rejects the employee.
 */
#include "employees/employee_list_filter.h"

#include "records/employee_model.h"
#include "utils/global_state.h"
#include "utils/search_text.h"
#include "utils/user_permission.h"

#include <QJsonArray>

EmployeeListFilter EmployeeListFilter::current(const QString &filter, const QString &search)
{
    EmployeeListFilter rules;
    // Users with neither permission are limited to the string ids under "employees" in their own
    // user data. Non-string entries are skipped, and an empty list leaves `m_allowed` empty, which
    // `accepts` reads as no restriction.
    if (!UserPermission::hasPermission(QStringLiteral("admin")) &&
        !UserPermission::hasPermission(QStringLiteral("employees"))) {
        for (const QJsonValue &id : currentUserData().value(QStringLiteral("employees")).toArray())
            if (id.isString())
                rules.m_allowed.insert(id.toString());
    }
    // Any filter other than "inactive", including an empty one, lists the active employees.
    rules.m_archived = filter == QLatin1String("inactive");
    // The search is folded once here, so `accepts` compares folded text on every row without
    // folding again.
    rules.m_search = SearchText::fold(search);
    return rules;
}

bool EmployeeListFilter::accepts(const EmployeeModel &employee) const
{
    if (!m_allowed.isEmpty() && !m_allowed.contains(employee.id.value_or(QString())))
        return false;
    // An exact match: archived employees appear only under "inactive".
    if (employee.archived != m_archived)
        return false;
    // A record without a name never matches a search.
    return m_search.isEmpty() || (employee.name && SearchText::contains(*employee.name, m_search));
}

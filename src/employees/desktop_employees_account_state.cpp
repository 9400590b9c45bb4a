/*
 * Provides the account page's page catalogue and its live state. Page keys are filtered by the
 * signed-in user's permission and come with localized titles. The shown employee is replaced
 * whenever a push carries a record with the same id. A null employee given at construction is
 * replaced by an empty record, so shownEmployee().value() can be dereferenced without a check.
 */
#include "employees/desktop_employees_account_state.h"

#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/user_permission.h"

QStringList DesktopEmployeesAccountState::pageKeys()
{
    // This order is the menu order. "files" is appended only for the manager permission, which is
    // checked on each call.
    QStringList keys{QStringLiteral("summary"), QStringLiteral("attendance")};
    if (UserPermission::hasPermission(QStringLiteral("manager")))
        keys.append(QStringLiteral("files"));
    return keys;
}

QString DesktopEmployeesAccountState::pageTitle(const QString &key)
{
    const AppLocale l;
    if (key == QLatin1String("summary"))
        return l.getLang(QStringLiteral("Özet"), QStringLiteral("L632"));
    if (key == QLatin1String("attendance"))
        return l.getLang(QStringLiteral("Hesap Hareketleri"), QStringLiteral("L222"));
    if (key == QLatin1String("files"))
        return l.getLang(QStringLiteral("Dosyalar"), QStringLiteral("L128"));
    // Any other key gets the generic title.
    return l.getLang(QStringLiteral("Başlık"), QStringLiteral("L54"));
}

DesktopEmployeesAccountState::DesktopEmployeesAccountState(Employee employee, QObject *parent)
    : QObject(parent), m_shownEmployee(employee ? std::move(employee) : std::make_shared<EmployeeModel>())
{
    // The listener ends with this state, so a closed page hears no push.
    employeeChanges().listen(this, [this](const QList<std::shared_ptr<EmployeeModel>> &changed) {
        // Pushes of other employees' records are ignored; only a matching record replaces the
        // shown one.
        if (const std::shared_ptr<EmployeeModel> pushed = latestWithId(changed, employeeId()))
            m_shownEmployee.set(pushed);
    });
}

QString DesktopEmployeesAccountState::employeeId() const
{
    // An employee without an id yields an empty string.
    return m_shownEmployee.value()->id.value_or(QString());
}

/*
 * Holds the editable login of one employee. The constructor splits the copied record into the
 * e-mail, the role keys, the type and the two visible lists, then takes a snapshot of the record
 * as it would be sent at that moment. The setters change the observable members. `recordToSend`
 * writes those members back over the copy, and both `send` and `hasUnsavedInput` measure the
 * result against the snapshot. The password stays empty until one is typed.
 */
#include "employees/employee_login_settings_state.h"

#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/login_rules.h"

#include <QJsonArray>

namespace {

// Keeps only the string items of a JSON array. A value that is not an array gives an empty list.
QStringList textsOf(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isString())
            texts.append(item.toString());
    }
    return texts;
}

// Takes the list by value and removes every copy of `item`, leaving the caller's list untouched.
QStringList without(QStringList list, const QString &item)
{
    list.removeAll(item);
    return list;
}

} // namespace

EmployeeLoginSettingsState::EmployeeLoginSettingsState(std::shared_ptr<const EmployeeModel> employee,
                                                       QJsonObject loginRecord, QString windowKey,
                                                       QObject *parent)
    : QObject(parent), m_employee(std::move(employee)), m_record(std::move(loginRecord)),
      m_windowKey(std::move(windowKey)), m_hasLogin(m_record.contains(kUser)), m_companyId(currentDomain())
{
    // The stored password never comes into the form.
    email = m_record.value(kUser).toString();
    const QStringList roles = textsOf(m_record.value(QStringLiteral("roles")));
    m_roleKeys.replaceAll(roles);
    // The type is "employee" only when the roles hold it. Any other record, including an empty
    // one, gives "user".
    m_type.set(roles.contains(kEmployee) ? kEmployee : kUser);
    m_visibleEmployees.replaceAll(textsOf(m_record.value(QStringLiteral("employees"))));
    m_visibleProjects.replaceAll(textsOf(m_record.value(QStringLiteral("projects"))));
    // Taken after every member is loaded, so an untouched form matches it exactly and counts as
    // having no unsaved input.
    m_loaded = recordToSend();
}

void EmployeeLoginSettingsState::setType(const QString &type)
{
    if (type == m_type.value())
        return;
    // Employee logins have no employees tab, so their list is emptied. Switching back to "user"
    // does not restore it.
    if (type == kEmployee)
        m_visibleEmployees.replaceAll({});
    m_type.set(type);
}

void EmployeeLoginSettingsState::setRole(const QString &key, bool on)
{
    // Already in the requested state: nothing changes and no listener is told. Turning a key off
    // removes every copy of it.
    if (on == hasRole(key))
        return;
    QStringList roles = m_roleKeys.value();
    if (on)
        roles.append(key);
    else
        roles.removeAll(key);
    m_roleKeys.replaceAll(roles);
}

void EmployeeLoginSettingsState::removeVisibleEmployee(const QString &id)
{
    m_visibleEmployees.replaceAll(without(m_visibleEmployees.value(), id));
}

void EmployeeLoginSettingsState::removeVisibleProject(const QString &id)
{
    m_visibleProjects.replaceAll(without(m_visibleProjects.value(), id));
}

void EmployeeLoginSettingsState::addVisibleProject(const QString &id)
{
    if (!id.isEmpty() && !m_visibleProjects.value().contains(id))
        m_visibleProjects.append(id);
}

QString EmployeeLoginSettingsState::emailError(const QString &text)
{
    const QString email = text.trimmed();
    if (email.isEmpty())
        return AppLocale().getLang(QStringLiteral("Zorunlu alan"), QStringLiteral("L607"));
    if (!LoginRules::isSignInEmail(email))
        return AppLocale().getLang(QStringLiteral("Geçerli bir e-posta girin"), QStringLiteral("L182"));
    return {};
}

QString EmployeeLoginSettingsState::passwordError(const QString &text, bool hasLogin)
{
    const QString password = text.trimmed();
    if (password.isEmpty())
        return hasLogin ? QString()
                        : AppLocale().getLang(QStringLiteral("Zorunlu alan"), QStringLiteral("L607"));
    return LoginRules::signInPassword(password);
}

// Example: type "user" with keys [user, admin, admin, employee] gives [user, admin]. Type
// "employee" with keys [admin, self_tallet] gives [user, employee, self_tallet].
QStringList EmployeeLoginSettingsState::storedRoles() const
{
    QStringList roles{kUser};
    if (m_type.value() == kEmployee) {
        roles.append(kEmployee);
        if (hasRole(kSelfTallet))
            roles.append(kSelfTallet);
        return roles;
    }
    for (const QString &key : m_roleKeys.value()) {
        if (key != kUser && key != kEmployee && !roles.contains(key))
            roles.append(key);
    }
    return roles;
}

QJsonObject EmployeeLoginSettingsState::recordToSend() const
{
    // Keys this method does not write keep the values the record arrived with.
    QJsonObject record = m_record;
    record.insert(QStringLiteral("user_id"), m_employee->id.value_or(QString()));
    // Trimmed as the sign-in trims what is typed there, so that the login can sign in.
    record.insert(kUser, email.trimmed());
    const QString typedPassword = password.trimmed();
    if (typedPassword.isEmpty())
        record.remove(QStringLiteral("password"));
    else
        record.insert(QStringLiteral("password"), typedPassword);
    record.insert(QStringLiteral("domain_id"), m_companyId);
    record.insert(QStringLiteral("name"), m_employee->name.value_or(QString()));
    record.insert(QStringLiteral("roles"), QJsonArray::fromStringList(storedRoles()));
    record.insert(QStringLiteral("employees"), QJsonArray::fromStringList(m_visibleEmployees.value()));
    record.insert(QStringLiteral("projects"), QJsonArray::fromStringList(m_visibleProjects.value()));
    return record;
}

void EmployeeLoginSettingsState::send(const QList<RecordField> &fields)
{
    // Passes the opening snapshot and the form's fields along with the record to send.
    saveRecordAndClose(this, m_saving,
                       {m_windowKey, QStringLiteral("login"), recordToSend(), m_loaded, fields});
}

bool EmployeeLoginSettingsState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(recordToSend(), m_loaded);
}

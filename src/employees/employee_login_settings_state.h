#pragma once

#include "records/employee_model.h"
#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>

struct RecordField;

// What the login settings of an employee edit: a copy of the employee's "login" record, the typed
// e-mail and password, the login's type with its role keys, and the employees and projects the
// login may see. The view shows these and sends the record through `send`.
class EmployeeLoginSettingsState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kUser = QStringLiteral("user");
    static inline const QString kEmployee = QStringLiteral("employee");
    static inline const QString kSelfTallet = QStringLiteral("self_tallet");

    EmployeeLoginSettingsState(std::shared_ptr<const EmployeeModel> employee, QJsonObject loginRecord,
                               QString windowKey, QObject *parent = nullptr);

    const EmployeeModel &employee() const { return *m_employee; }
    const QString &windowKey() const { return m_windowKey; }
    // Whether the employee has a login already (the record holds "user"): then an empty password
    // keeps the stored one.
    bool hasLogin() const { return m_hasLogin; }

    QString email;
    QString password;
    // The company id of the signed-in manager, whatever the record holds.
    const QString &companyId() const { return m_companyId; }

    Observable<bool> &saving() { return m_saving; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    // "user" or "employee".
    Observable<QString> &type() { return m_type; }
    ObservableList<QString> &roleKeys() { return m_roleKeys; }
    ObservableList<QString> &visibleEmployees() { return m_visibleEmployees; }
    ObservableList<QString> &visibleProjects() { return m_visibleProjects; }

    // Type "employee" also empties the visible employees; "user" keeps every role key.
    void setType(const QString &type);
    void setRole(const QString &key, bool on);
    bool hasRole(const QString &key) const { return m_roleKeys.value().contains(key); }
    void removeVisibleEmployee(const QString &id);
    void removeVisibleProject(const QString &id);
    // Appends a project id that is not empty and not listed yet.
    void addVisibleProject(const QString &id);

    // The field checks; each gives the message to show, empty when the text passes. Both measure
    // the text without its surrounding blanks, as the sign-in does.
    static QString emailError(const QString &text);
    static QString passwordError(const QString &text, bool hasLogin);

    // The role keys to store: "user" first, then for type "employee" "employee" and "self_tallet"
    // when held, for type "user" every other held key once.
    QStringList storedRoles() const;
    // The record as it is sent: the copy handed in with this form's members written over it.
    QJsonObject recordToSend() const;
    // Sends the record; closes the window once the service has stored it, and clears the saving
    // flag when it failed (the request shows the error toast). Nothing while saving. `fields` are
    // the form's, for the question after a conflict.
    void send(const QList<RecordField> &fields);

private:
    std::shared_ptr<const EmployeeModel> m_employee;
    QJsonObject m_record;
    QJsonObject m_loaded; // the record as the form would have sent it when it opened
    QString m_windowKey;
    bool m_hasLogin;
    QString m_companyId;
    Observable<bool> m_saving{false};
    Observable<QString> m_type;
    ObservableList<QString> m_roleKeys;
    ObservableList<QString> m_visibleEmployees;
    ObservableList<QString> m_visibleProjects;
};

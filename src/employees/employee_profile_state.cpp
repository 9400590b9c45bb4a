/*
 * Keeps the login record of the employee the profile panel shows. `load` queries the "login"
 * collection for a record whose user_id equals the shown employee's id, and `takePushed` picks the
 * same record out of pushed ones. The shown employee starts as an empty model, so its id is empty
 * until one is set.
 */
#include "employees/employee_profile_state.h"

#include "server/server.h"

#include <QJsonArray>
#include <QPointer>

EmployeeProfileState::EmployeeProfileState(QObject *parent)
    : QObject(parent), m_shownEmployee(std::make_shared<const EmployeeModel>())
{}

bool EmployeeProfileState::hasAccess() const
{
    return !m_loginData.value().isEmpty() && m_loginData.contains(QStringLiteral("user"));
}

void EmployeeProfileState::load()
{
    m_isLoading.set(true);
    const QPointer<EmployeeProfileState> self(this);
    // The first callback only clears the loading flag, and the second also takes the found record.
    // Both check the guarded pointer, since the state may be gone when the answer comes.
    server().filterData.run(
        this,
        [self] {
            if (self)
                self->m_isLoading.set(false);
        },
        [self](const QJsonArray &records) {
            if (!self)
                return;
            // Only the first record found is taken; an empty result leaves the known record as it
            // is.
            if (!records.isEmpty() && records.first().isObject())
                self->m_loginData.replaceAll(records.first().toObject());
            self->m_isLoading.set(false);
        },
        {{"collection", "login"},
         {"query", "(r.user_id == @userid)"},
         {"vars", QJsonObject{{"userid", m_shownEmployee->id.value_or(QString())}}}});
}

void EmployeeProfileState::takePushed(const QList<std::shared_ptr<QJsonObject>> &pushed)
{
    const QString shownId = m_shownEmployee->id.value_or(QString());
    // Walks from the end so the last pushed record wins. An empty shown id never matches.
    for (auto it = pushed.crbegin(); it != pushed.crend(); ++it) {
        if (*it && !shownId.isEmpty() && (*it)->value(QLatin1String("user_id")).toString() == shownId) {
            m_loginData.replaceAll(**it);
            return;
        }
    }
}

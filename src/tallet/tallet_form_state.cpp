/*
 * Holds what the timesheet entry form and editor share: the entry being edited, the JSON snapshot
 * it is compared with, the employee and the saving flag. Setters that affect what a save may send
 * emit `gateChanged`, `applyTimePlan` emits `timePlanChanged`, and the description setter emits
 * nothing. `prepareForSave`, `employeeItem` and `sendGuarded` are the protected steps a save
 * combines.
 */
#include "tallet/tallet_form_state.h"

#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/tallet_functions.h"

#include <QDebug>

namespace {

const QString kTalletTag = QStringLiteral("tallet");

} // namespace

// The snapshot is taken from `m_item` after it has been moved in; this relies on `m_item` being
// declared before `m_loaded`.
TalletFormState::TalletFormState(LedgerModel item, std::shared_ptr<const EmployeeModel> employee,
                                 QString windowKey, QObject *parent)
    : QObject(parent), m_item(std::move(item)), m_loaded(m_item.toJson()), m_employee(std::move(employee)),
      m_windowKey(std::move(windowKey))
{}

QString TalletFormState::currency() const
{
    const QString code = m_item.currency.value_or(QString());
    // An empty code also counts as none, e.g. "" gives "TRY".
    return code.isEmpty() ? QStringLiteral("TRY") : code;
}

double TalletFormState::rate() const
{
    return hourlyWage(*m_employee, currency());
}

bool TalletFormState::hasProject() const
{
    return !m_item.projectLinkId.toString().isEmpty();
}

void TalletFormState::setProject(const QString &projectId)
{
    m_item.projectLinkId = projectId;
    Q_EMIT gateChanged();
}

void TalletFormState::presetProject(const QString &projectId)
{
    // Only this one member of the snapshot is overwritten, so the preselected project counts as
    // loaded and does not mark the form unsaved, while other edits still do.
    setProject(projectId);
    const QString member = QStringLiteral("project_link_id");
    m_loaded.insert(member, m_item.toJson().value(member));
}

bool TalletFormState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_item.toJson(), m_loaded);
}

void TalletFormState::setDescription(const QString &text)
{
    // Emits nothing, because the description never opens or closes the save gate.
    m_item.description = text;
}

void TalletFormState::setCurrency(const QString &code)
{
    m_item.currency = code;
    Q_EMIT gateChanged();
}

void TalletFormState::applyTimePlan(const ShiftTemplateItem &plan)
{
    m_item.startTime = plan.startTime;
    m_item.endTime = plan.endTime;
    m_item.breakTime = plan.breakTime;
    m_item.wageMultiplier = plan.wageMultiplier;
    m_item.isOvertime = plan.isOvertime;
    m_item.overtimeStartTime = plan.overtimeStartTime;
    m_item.overtimeEndTime = plan.overtimeEndTime;
    m_item.overtimeMultiplier = plan.overtimeMultiplier;
    Q_EMIT timePlanChanged();
}

void TalletFormState::prepareForSave()
{
    // Checks the string form, so a missing description and an empty one both get the localized
    // default.
    if (m_item.description.toString().isEmpty())
        m_item.description = AppLocale().getLang(QStringLiteral("Tallet Girişi"), QStringLiteral("L422"));
    QJsonArray tags = m_item.tags.value_or(QJsonArray());
    // The tag is added only when absent, so saving again never duplicates it.
    if (!tags.contains(kTalletTag))
        tags.append(kTalletTag);
    m_item.tags = tags;
}

QJsonObject TalletFormState::employeeItem() const
{
    return {{"_from", m_employee->id.value_or(QString())},
            {"hourly_wage", rate()},
            {"value", wageAmount(m_item, *m_employee).toJson()}};
}

void TalletFormState::sendGuarded(const std::function<void()> &send)
{
    // Raised before sending. Only a TimeFormatError clears it here; after a normal return from
    // `send` the flag stays set.
    m_isSaving.set(true);
    try {
        send();
    } catch (const TimeFormatError &error) {
        qDebug().noquote() << QStringLiteral("Hata: ") + error.message();
        m_isSaving.set(false);
    }
}

/*
 * Keeps the ledger entry the bulk page will write and recomputes its weighted work hours after
 * every change. Setters write one field and call calculateWorkHours, which emits changed at once
 * and queues reported for a later event-loop turn. Typed descriptions go through the shared app
 * debouncer under kDescriptionTag, and applying a template cancels any that is pending.
 */
#include "tallet/shift_template_list_state.h"

#include "tallet/time_select_form_state.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <utility>

ShiftTemplateListState::ShiftTemplateListState(QObject *parent) : QObject(parent)
{
    m_entry.to = QStringLiteral("accounts/claims");
    m_entry.date = QJsonValue(Clock::nowMs());
    TimeSelectFormState::copyTimePlan(TimeSelectFormState::defaultPlan(), m_entry);
    m_entry.description = QString();
    m_entry.currency = settings().selectedCurrency();
    calculateWorkHours();
}

ShiftTemplateListState::~ShiftTemplateListState()
{
    // Cancels a pending description update whose lambda captures this.
    appDebouncer().cancel(kDescriptionTag);
}

QDate ShiftTemplateListState::date() const
{
    // The date is held as a JSON number of epoch milliseconds and read back in local time.
    return QDateTime::fromMSecsSinceEpoch(qint64(m_entry.date.toDouble())).date();
}

void ShiftTemplateListState::setDate(const QDate &day)
{
    m_entry.date = QJsonValue(day.startOfDay().toMSecsSinceEpoch());
    calculateWorkHours();
}

void ShiftTemplateListState::setCurrency(const QString &code)
{
    m_entry.currency = code;
    settings().setSelectedCurrency(code);
    calculateWorkHours();
}

void ShiftTemplateListState::setProjectId(const QString &projectId)
{
    // An empty id clears the link to a null JSON value instead of storing an empty string.
    m_entry.projectLinkId = projectId.isEmpty() ? QJsonValue() : QJsonValue(projectId);
    calculateWorkHours();
}

void ShiftTemplateListState::typeDescription(const QString &text)
{
    appDebouncer().debounce(
        kDescriptionTag, std::chrono::milliseconds(kDescriptionDelayMs),
        [this, text] {
            m_entry.description = text;
            calculateWorkHours();
        },
        this);
}

void ShiftTemplateListState::flushDescription()
{
    appDebouncer().flush(kDescriptionTag);
}

void ShiftTemplateListState::setTimePlan(const ShiftTemplateItem &plan)
{
    TimeSelectFormState::copyTimePlan(plan, m_entry);
    calculateWorkHours();
}

void ShiftTemplateListState::applyTemplate(const ShiftTemplateItem &item)
{
    // A description still being typed gives way to the template's.
    appDebouncer().cancel(kDescriptionTag);
    // Only the first report queued after this carries these employees; exchange in
    // calculateWorkHours resets them for later reports.
    m_appliedEmployees = item.employeeIds.value_or(QStringList());
    TimeSelectFormState::copyTimePlan(item, m_entry);
    m_entry.description = item.description ? QJsonValue(*item.description) : QJsonValue();
    m_entry.projectLinkId = item.projectId ? QJsonValue(*item.projectId) : QJsonValue();
    calculateWorkHours();
}

void ShiftTemplateListState::adoptSaved(const QString &description, const QJsonArray &tags)
{
    m_entry.description = description;
    m_entry.tags = tags;
    // Emits changed but neither recomputes the hours nor queues a report.
    Q_EMIT changed();
}

void ShiftTemplateListState::calculateWorkHours()
{
    try {
        // A time that weightedHours cannot read zeroes the hours and marks them invalid instead of
        // aborting the change.
        m_entry.workHours = weightedHours(m_entry);
        m_hoursValid = true;
    } catch (const TimeFormatError &error) {
        m_entry.workHours = 0.0;
        m_hoursValid = false;
        qDebug().noquote() << "Hata oluştu: " + error.message();
    }
    Q_EMIT changed();
    // Each call queues its own report, so two changes in one event give two reports, read from the
    // entry when each runs.
    QTimer::singleShot(0, this,
                       [this] { Q_EMIT reported(m_entry, std::exchange(m_appliedEmployees, std::nullopt)); });
}

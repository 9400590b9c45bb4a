/*
 * Holds the entry form's working values apart from the record. The constructor copies an existing
 * entry or seeds a new one, and the setters and pickers each change values and emit changed.
 * withValues lays those values over the kept record whenever JSON is needed. m_loaded is the JSON
 * taken at construction, against which hasUnsavedInput compares the current JSON.
 */
#include "agenda/agenda_items_add_state.h"

#include "agenda/agenda_appointments.h"
#include "agenda/scheduler/scheduler_time.h"
#include "records/record_copy.h"
#include "shell/mdi/close_window.h"
#include "utils/formating.h"

#include <QRegularExpression>

AgendaItemsAddState::AgendaItemsAddState(QString agendaId, const std::optional<AgendaItemModel> &entry,
                                         const QDateTime &dateTime, const QString &employeeId,
                                         QObject *parent)
    : QObject(parent), m_agendaId(std::move(agendaId)), m_editing(entry.has_value())
{
    if (entry) {
        m_record = copyRecord(*entry);
        // A missing start or end date reads as 0, the epoch.
        m_start = QDateTime::fromMSecsSinceEpoch(m_record.startDate.value_or(0));
        m_end = QDateTime::fromMSecsSinceEpoch(m_record.endDate.value_or(0));
        m_title = m_record.title.value_or(QString());
        m_description = m_record.description.value_or(QString());
        // A colour that is absent or not six hexadecimal digits falls back to the default colour.
        m_color = readColor(m_record.color.value_or(QString())).value_or(defaultColor());
        m_allDay = m_record.allDay.value_or(false);
    } else {
        // The timeline row's employee becomes the only employee of a new entry; without one,
        // personnelData stays unset.
        if (!employeeId.isEmpty())
            m_record.personnelData = QStringList{employeeId};
        m_start = dateTime;
        // A new entry lasts one hour: a dateTime of 09:00 ends at 10:00.
        m_end = dateTime.addSecs(3600);
    }
    // The snapshot is taken after all seeding, so the opening values never count as unsaved input.
    m_loaded = toSend();
}

void AgendaItemsAddState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void AgendaItemsAddState::setDescription(const QString &description)
{
    m_description = description; // typed text: the form shows it already
}

void AgendaItemsAddState::setAllDay(bool allDay)
{
    m_allDay = allDay;
    Q_EMIT changed();
}

void AgendaItemsAddState::setColor(const QColor &color)
{
    m_color = color;
    Q_EMIT changed();
}

void AgendaItemsAddState::setSpan(const QDateTime &start, const QDateTime &end)
{
    m_start = start;
    m_end = end;
    Q_EMIT changed();
}

void AgendaItemsAddState::pickStartDate(const QDate &date)
{
    if (!date.isValid() || date == m_start.date())
        return;
    const qint64 duration = m_start.msecsTo(m_end);
    const QDateTime start = SchedulerTime::wallClock(date, m_start.time());
    setSpan(start, start.addMSecs(duration));
}

void AgendaItemsAddState::pickStartTime(const QTime &time)
{
    if (!time.isValid() || time == m_start.time())
        return;
    // Example: from 09:00 to 10:30 (90 minutes), picking 11:00 gives 11:00 to 12:30.
    const qint64 duration = m_start.msecsTo(m_end);
    const QDateTime start = SchedulerTime::wallClock(m_start.date(), time);
    setSpan(start, start.addMSecs(duration));
}

void AgendaItemsAddState::pickEndDate(const QDate &date)
{
    if (!date.isValid() || date == m_end.date())
        return;
    const qint64 duration = m_start.msecsTo(m_end);
    const QDateTime end = SchedulerTime::wallClock(date, m_end.time());
    setSpan(end < m_start ? end.addMSecs(-duration) : m_start, end);
}

void AgendaItemsAddState::pickEndTime(const QTime &time)
{
    if (!time.isValid() || time == m_end.time())
        return;
    const qint64 duration = m_start.msecsTo(m_end);
    const QDateTime end = SchedulerTime::wallClock(m_end.date(), time);
    // Example: from 09:00 to 10:00, an end time of 08:00 gives 07:00 to 08:00, and 11:00 gives
    // 09:00 to 11:00.
    setSpan(end < m_start ? end.addMSecs(-duration) : m_start, end);
}

void AgendaItemsAddState::chooseEmployees(const QStringList &ids)
{
    // An empty answer would leave the entry without employees, so it is ignored.
    if (ids.isEmpty())
        return;
    m_record.personnelData = ids;
    Q_EMIT changed();
}

bool AgendaItemsAddState::removeEmployee(const QString &id)
{
    QStringList ids = employees();
    // Nothing changes when one or no employee remains or id is absent. Example: ["a","b"] minus
    // "a" gives ["b"] and true; removing "b" next gives false.
    if (ids.size() <= 1 || !ids.removeOne(id))
        return false;
    m_record.personnelData = ids;
    Q_EMIT changed();
    return true;
}

void AgendaItemsAddState::projectReported(const QString &projectName, bool pickedByUser)
{
    // When editing, only the user's pick replaces the title the entry already has.
    if (m_editing && !pickedByUser)
        return;
    setTitle(Formating().capitalize(projectName));
    // For an automatic report the snapshot's title is updated too, so the preselected project's
    // name alone is not unsaved input; a user's pick is.
    if (!pickedByUser)
        m_loaded.insert(QStringLiteral("title"), toSend().value(QStringLiteral("title")));
}

QJsonObject AgendaItemsAddState::recordToSend()
{
    // The form's values are written into m_record, so the kept record matches what was sent.
    m_record = withValues();
    return toSend();
}

bool AgendaItemsAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(toSend(), m_loaded);
}

AgendaItemModel AgendaItemsAddState::withValues() const
{
    // Starting from the kept record lets members the form does not edit, such as the employees and
    // the ids, pass through unchanged.
    AgendaItemModel record = m_record;
    record.agendaId = m_agendaId;
    record.startDate = m_start.toMSecsSinceEpoch();
    record.endDate = m_end.toMSecsSinceEpoch();
    record.title = m_title;
    record.description = m_description;
    record.allDay = m_allDay;
    record.color = colorText(m_color);
    return record;
}

QJsonObject AgendaItemsAddState::toSend() const
{
    return AgendaAppointments::withoutEmptyMembers(withValues().toJson());
}

QString AgendaItemsAddState::colorText(const QColor &color)
{
    // name gives "#rrggbb" in lower case; dropping "#" and upper-casing turns pure red into
    // "FF0000".
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

std::optional<QColor> AgendaItemsAddState::readColor(const QString &text)
{
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // A leading "#", another length or the empty text fails, e.g. "#FF0000" or "F00".
    if (!sixHexDigits.match(text).hasMatch())
        return std::nullopt;
    // The digits are read as hexadecimal and an opaque alpha is added: "ff0000" gives 0xFFFF0000,
    // opaque red.
    return QColor::fromRgb(QRgb(0xFF000000u | text.toUInt(nullptr, 16)));
}

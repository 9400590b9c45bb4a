#pragma once

#include "records/agenda_item_model.h"
#include "utils/observable.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <optional>

// What the entry form edits: a copy of the entry (or a new one), the typed texts, start and end,
// the all-day flag, the colour and the employees. Each change notifies `changed` once.
class AgendaItemsAddState : public QObject
{
    Q_OBJECT
public:
    // A new entry lasts an hour from `dateTime` and starts with `employeeId` when one is given; an
    // existing one is copied and read.
    AgendaItemsAddState(QString agendaId, const std::optional<AgendaItemModel> &entry,
                        const QDateTime &dateTime, const QString &employeeId, QObject *parent = nullptr);

    bool isEditing() const { return m_editing; }
    const AgendaItemModel &record() const { return m_record; }
    const QString &agendaId() const { return m_agendaId; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    bool allDay() const { return m_allDay; }
    QColor color() const { return m_color; }
    QStringList employees() const { return m_record.personnelData.value_or(QStringList()); }
    Observable<bool> &saving() { return m_saving; }

    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setAllDay(bool allDay);
    void setColor(const QColor &color);

    // The pickers. A moved start keeps the duration; an end before the start pulls the start back
    // by the old duration; a later end lengthens the entry.
    void pickStartDate(const QDate &date);
    void pickStartTime(const QTime &time);
    void pickEndDate(const QDate &date);
    void pickEndTime(const QTime &time);

    // The employee picker's answer: a non-empty list replaces the employees, an empty one changes
    // nothing.
    void chooseEmployees(const QStringList &ids);
    // Removes an employee while more than one remains.
    bool removeEmployee(const QString &id);
    // The project field reports a project: its automatic report of the preselected project names a
    // new entry only; a project the user picks always renames the entry.
    void projectReported(const QString &projectName, bool pickedByUser);

    // The record to send: the edited record with the form's values, without members that are null,
    // 0 or the empty text; "color" as six upper-case hexadecimal digits.
    QJsonObject recordToSend();
    // Whether the record to send differs from what the form opened with (a new entry's title from
    // the preselected project included).
    bool hasUnsavedInput() const;

    // "RRGGBB" of a colour, upper case.
    static QString colorText(const QColor &color);
    // A stored colour ("RRGGBB" in either case); nothing when it is not six hexadecimal digits.
    static std::optional<QColor> readColor(const QString &text);
    // Material blue 500, the colour of entries without one.
    static QColor defaultColor() { return QColor(0x21, 0x96, 0xF3); }

Q_SIGNALS:
    void changed();

private:
    void setSpan(const QDateTime &start, const QDateTime &end);
    AgendaItemModel withValues() const;
    QJsonObject toSend() const;

    QString m_agendaId;
    bool m_editing;
    AgendaItemModel m_record;
    QString m_title;
    QString m_description;
    QDateTime m_start;
    QDateTime m_end;
    bool m_allDay = false;
    QColor m_color = defaultColor();
    Observable<bool> m_saving{false};
    QJsonObject m_loaded;
};

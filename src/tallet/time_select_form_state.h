#pragma once

#include "records/shift_template_item.h"

#include <QObject>
#include <QVariant>

#include <optional>

// The time plan of one working day: the normal shift (start, end, break, wage multiplier) and the
// overtime (start, end, overtime multiplier), each behind its own switch. Holds a private copy of
// the eight values; every change announces `changed` once.
class TimeSelectFormState : public QObject
{
    Q_OBJECT
public:
    // The values a picker sets.
    enum class Field {
        start,
        end,
        breakTime,
        wageMultiplier,
        overtimeStart,
        overtimeEnd,
        overtimeMultiplier
    };

    explicit TimeSelectFormState(const ShiftTemplateItem &plan, QObject *parent = nullptr);

    // Only the eight time-plan members are set.
    const ShiftTemplateItem &item() const { return m_item; }
    // On when both shift times are present.
    bool isNormalShift() const;
    // On when "is_overtime" is true.
    bool isOvertime() const;

    // A switch flip (at most one of the two given). Switching a part on gives it its defaults,
    // whatever it held before; switching one off turns the other on when it was off too.
    void updateItem(std::optional<bool> normalShiftValue, std::optional<bool> overtimeValue);
    // A pick: a "HH:mm" text, or a number for the multipliers. Nothing else changes.
    void pick(Field field, const QVariant &value);

    // The eight time-plan values of a timesheet entry or a shift template.
    template<typename Record> static ShiftTemplateItem timePlanOf(const Record &record)
    {
        return ShiftTemplateItem{.wageMultiplier = record.wageMultiplier,
                                 .startTime = record.startTime,
                                 .overtimeStartTime = record.overtimeStartTime,
                                 .overtimeMultiplier = record.overtimeMultiplier,
                                 .overtimeEndTime = record.overtimeEndTime,
                                 .isOvertime = record.isOvertime,
                                 .endTime = record.endTime,
                                 .breakTime = record.breakTime};
    }

    // Copies the eight time-plan values into a timesheet entry or a shift template.
    template<typename Record> static void copyTimePlan(const ShiftTemplateItem &plan, Record &record)
    {
        record.startTime = plan.startTime;
        record.endTime = plan.endTime;
        record.breakTime = plan.breakTime;
        record.wageMultiplier = plan.wageMultiplier;
        record.isOvertime = plan.isOvertime;
        record.overtimeStartTime = plan.overtimeStartTime;
        record.overtimeEndTime = plan.overtimeEndTime;
        record.overtimeMultiplier = plan.overtimeMultiplier;
    }

    // The plan of a new entry or template: 08:00–17:00 with a one-hour break at ×1, overtime off
    // with 18:00–21:00 at ×1 filled in.
    static ShiftTemplateItem defaultPlan()
    {
        return ShiftTemplateItem{.wageMultiplier = 1.0,
                                 .startTime = QStringLiteral("08:00"),
                                 .overtimeStartTime = QStringLiteral("18:00"),
                                 .overtimeMultiplier = 1.0,
                                 .overtimeEndTime = QStringLiteral("21:00"),
                                 .isOvertime = false,
                                 .endTime = QStringLiteral("17:00"),
                                 .breakTime = QStringLiteral("01:00")};
    }

Q_SIGNALS:
    void changed();

private:
    void setNormalShiftOn();
    void setOvertimeOn();

    ShiftTemplateItem m_item;
};

/*
 * Holds a copy of the eight time-plan values and applies switch flips and picker choices to it,
 * emitting changed once at the end of every updateItem or pick call. updateItem keeps at least one
 * part switched on: switching one part off also switches the other on, with its defaults, when the
 * other was off. The two parts are judged on differently: the normal shift by both of its times
 * being present, the overtime by its flag alone.
 */
#include "time_select_form_state.h"

TimeSelectFormState::TimeSelectFormState(const ShiftTemplateItem &plan, QObject *parent)
    : QObject(parent), m_item(timePlanOf(plan))
{}

bool TimeSelectFormState::isNormalShift() const
{
    // Break and wage multiplier are not checked, so a plan with both times but no break still
    // reads as on.
    return m_item.startTime && m_item.endTime;
}

bool TimeSelectFormState::isOvertime() const
{
    // The overtime times play no part here: a plan that holds 18:00–21:00 with the flag off reads
    // as off.
    return m_item.isOvertime == true;
}

void TimeSelectFormState::setNormalShiftOn()
{
    // Overwrites whatever the part held, so picks are lost across a flip: a start of 07:30,
    // switched off and back on, becomes 08:00.
    m_item.startTime = QStringLiteral("08:00");
    m_item.endTime = QStringLiteral("17:00");
    m_item.breakTime = QStringLiteral("01:00");
    m_item.wageMultiplier = 1.0;
}

void TimeSelectFormState::setOvertimeOn()
{
    m_item.isOvertime = true;
    m_item.overtimeStartTime = QStringLiteral("18:00");
    m_item.overtimeEndTime = QStringLiteral("21:00");
    m_item.overtimeMultiplier = 1.0;
}

void TimeSelectFormState::updateItem(std::optional<bool> normalShiftValue, std::optional<bool> overtimeValue)
{
    // The branches exclude each other: when both values are given only normalShiftValue acts, and
    // when neither is given nothing changes but changed is still emitted.
    if (normalShiftValue == true) {
        setNormalShiftOn();
    } else if (normalShiftValue == false) {
        m_item.startTime.reset();
        m_item.endTime.reset();
        m_item.breakTime.reset();
        m_item.wageMultiplier.reset();
        // An overtime that is already on keeps its own picks; only an overtime that was off gets
        // the defaults.
        if (!isOvertime())
            setOvertimeOn();
    } else if (overtimeValue == true) {
        setOvertimeOn();
    } else if (overtimeValue == false) {
        m_item.isOvertime = false;
        m_item.overtimeStartTime.reset();
        m_item.overtimeEndTime.reset();
        m_item.overtimeMultiplier.reset();
        if (!isNormalShift())
            setNormalShiftOn();
    }
    Q_EMIT changed();
}

void TimeSelectFormState::pick(Field field, const QVariant &value)
{
    // The switch state is not touched: picking a start while the normal shift is off sets only
    // startTime, so isNormalShift stays false until an end is also picked.
    switch (field) {
    case Field::start:
        m_item.startTime = value.toString();
        break;
    case Field::end:
        m_item.endTime = value.toString();
        break;
    case Field::breakTime:
        m_item.breakTime = value.toString();
        break;
    case Field::overtimeStart:
        m_item.overtimeStartTime = value.toString();
        break;
    case Field::overtimeEnd:
        m_item.overtimeEndTime = value.toString();
        break;
    case Field::wageMultiplier:
        m_item.wageMultiplier = value.toDouble();
        break;
    case Field::overtimeMultiplier:
        m_item.overtimeMultiplier = value.toDouble();
        break;
    }
    Q_EMIT changed();
}

/*
 * Reads and writes one shift template entry under the service's snake_case keys. The employee ids
 * are read through textFormList and default to an empty list when absent. The color goes through
 * argb. Every other member keeps its absence as an unset value, and toJson writes all 15 members
 * back, unset ones as null.
 */
#include "shift_template_item.h"

#include "json_reader.h"
#include "json_writer.h"

ShiftTemplateItem ShiftTemplateItem::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ShiftTemplateItem");
    // Because employee_ids defaults to an empty list, a template read without that key writes it
    // back as an empty list, not as null.
    return ShiftTemplateItem{
        .workHours = r.number("work_hours"),
        .wageMultiplier = r.number("wage_multiplier"),
        .startTime = r.text("start_time"),
        .projectId = r.text("project_id"),
        .overtimeStartTime = r.text("overtime_start_time"),
        .overtimeMultiplier = r.number("overtime_multiplier"),
        .overtimeEndTime = r.text("overtime_end_time"),
        .order = r.integer("order"),
        .name = r.text("name"),
        .isOvertime = r.boolean("is_overtime"),
        .endTime = r.text("end_time"),
        .employeeIds = r.textFormList("employee_ids").value_or(QStringList()),
        .description = r.text("description"),
        .color = r.argb("color"),
        .breakTime = r.text("break_time"),
    };
}

QJsonObject ShiftTemplateItem::toJson() const
{
    using JsonWriter::toJsonValue;
    // The order of keys here has no effect on the output, since a QJsonObject keeps its keys
    // sorted.
    return QJsonObject{
        {"work_hours", toJsonValue(workHours)},
        {"wage_multiplier", toJsonValue(wageMultiplier)},
        {"start_time", toJsonValue(startTime)},
        {"project_id", toJsonValue(projectId)},
        {"overtime_start_time", toJsonValue(overtimeStartTime)},
        {"overtime_multiplier", toJsonValue(overtimeMultiplier)},
        {"overtime_end_time", toJsonValue(overtimeEndTime)},
        {"order", toJsonValue(order)},
        {"name", toJsonValue(name)},
        {"is_overtime", toJsonValue(isOvertime)},
        {"end_time", toJsonValue(endTime)},
        {"employee_ids", toJsonValue(employeeIds)},
        {"description", toJsonValue(description)},
        {"color", toJsonValue(color)},
        {"break_time", toJsonValue(breakTime)},
    };
}

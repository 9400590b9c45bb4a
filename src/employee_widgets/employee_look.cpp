/*
 * Maps a gender string to an avatar colour and builds an employee's avatar look from name, photo
 * address and that colour; absent name or photo becomes an empty string.
 */
#include "employee_widgets/employee_look.h"

#include "records/employee_model.h"

QColor employeeAvatarColour(const QString &gender)
{
    return gender == QStringLiteral("male") ? QColor(0x21, 0x96, 0xF3) : QColor(0xFF, 0x40, 0x81);
}

AvatarLook employeeAvatarLook(const EmployeeModel &employee, qreal radius, qreal ring)
{
    return {employee.name.value_or(QString()), employee.image.value_or(QString()), radius, ring,
            employeeAvatarColour(employee.gender)};
}

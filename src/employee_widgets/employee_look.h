#pragma once

#include "shell/controls/avatar_painter.h"

struct EmployeeModel;

// The colour of an employee's avatar: blue for "male", pink otherwise.
QColor employeeAvatarColour(const QString &gender);

// The avatar of an employee: name, photo address and gender colour.
AvatarLook employeeAvatarLook(const EmployeeModel &employee, qreal radius, qreal ring);

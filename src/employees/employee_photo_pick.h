#pragma once

#include <QString>

#include <functional>

class QObject;

// Lets the user choose, crop and upload an employee's photo (a square crop of 320 × 320 into the
// folder "employee_images") and reports the stored picture's address; nothing when cancelled or
// failed. `onDone` is not called once `context` is gone.
void pickEmployeePhoto(QObject *context, std::function<void(const QString &location)> onDone);

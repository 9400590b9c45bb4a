#pragma once

#include <QTime>

#include <functional>

class QWidget;

// The entry form's modal time picker (dates go through the program's `DatePickerDialog`). It opens
// at the current value and answers only when the user confirms.
namespace AgendaPickers {

void pickTime(QWidget *parent, const QTime &current, std::function<void(const QTime &)> onPicked);

} // namespace AgendaPickers

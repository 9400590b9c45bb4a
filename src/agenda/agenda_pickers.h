#pragma once

#include <QDate>
#include <QTime>

#include <functional>

class QWidget;

// The entry form's modal pickers. Each opens at the current value and answers only when the user
// confirms; dates run from 1 January 1900 to 1 January 2100.
namespace AgendaPickers {

void pickDate(QWidget *parent, const QDate &current, std::function<void(const QDate &)> onPicked);
void pickTime(QWidget *parent, const QTime &current, std::function<void(const QTime &)> onPicked);

} // namespace AgendaPickers

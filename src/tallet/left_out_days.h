#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>

// The days of one employee that a timesheet write stored nothing for: the service leaves out each
// day on which the employee held a timesheet entry already when the write came (another window
// wrote it meanwhile, or an earlier save of the same one) and names it in its answer under
// "left_out".
namespace LeftOutDays {

// Lines of the toast before the rest of the days is counted.
constexpr int kMaxLines = 5;

// The local days of `employeeId` that `answer` names as left out, in the answer's order.
QList<QDate> of(const QJsonObject &answer, const QString &employeeId);

// Tells the user how many days were stored and names each day left out with the reason, in a red
// toast that stays until it is closed (nothing when no day was left out): a day among `savedHere`
// holds what an earlier save of the same window stored, any other what another window wrote.
void tell(qsizetype stored, const QList<QDate> &leftOut, const QList<QDate> &savedHere = {});

} // namespace LeftOutDays

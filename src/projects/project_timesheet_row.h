#pragma once

#include "records/money.h"

#include <QRect>
#include <QString>

class QPainter;
class QWidget;
struct EmployeeModel;
struct LedgerModel;

// One timesheet entry of the project's timesheets tab as a row: the employee's avatar and name (in
// the error colour when passive), the date, the description, the normal and overtime hours with
// their multipliers and the entry's amount in its own currency.
namespace ProjectTimesheetRow {

constexpr int kHeight = 96;
// Where the selection check box sits: 16 pixels in, vertically centred; the content moves right
// to make room for it.
constexpr int kCheckInset = 16;
constexpr int kCheckRoom = 40;

// The figures of a row: each hour count rounded to two decimals; overtime counts only with
// "is_overtime" and both its times. The amount is the one stored with the entry, in its currency,
// as every other screen shows it.
struct Figures
{
    double normalHours = 0;
    double overtimeHours = 0;
    Money amount;
    QString currency;
};
Figures figures(const LedgerModel &entry);

// The employee's capitalised name, or "İsimsiz Personel" without an employee or a name.
QString title(const EmployeeModel *employee);
// "x" and the multiplier without trailing zeros; empty for a multiplier of exactly 1.
QString multiplierTag(double multiplier);

struct Look
{
    bool tinted = false;
    // Draws the check box (ticked or not) in selection mode.
    bool checkBox = false;
    bool checked = false;
};
// `repaintTarget` is repainted when a photo the avatar asked for arrives.
void paint(QPainter &painter, const QRect &rect, const LedgerModel &entry, const EmployeeModel *employee,
           const Look &look, QWidget *repaintTarget);

} // namespace ProjectTimesheetRow

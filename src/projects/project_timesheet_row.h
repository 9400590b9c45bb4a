#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;
struct EmployeeModel;
struct LedgerModel;

// One timesheet entry of the project's timesheets tab as a row: the employee's avatar and name (in
// the error colour when passive), the date, the description, the normal and overtime hours with
// their multipliers and the amount in the project's currency.
namespace ProjectTimesheetRow {

constexpr int kHeight = 96;
// Where the selection check box sits: 16 pixels in, vertically centred; the content moves right
// to make room for it.
constexpr int kCheckInset = 16;
constexpr int kCheckRoom = 40;

// The figures of a row: each hour count rounded to two decimals before it enters the amount; the
// amount itself is not rounded. Overtime counts only with "is_overtime" and both its times.
struct Figures
{
    double normalHours = 0;
    double overtimeHours = 0;
    double amount = 0;
};
Figures figures(const LedgerModel &entry);

// The employee's capitalised name, or "İsimsiz Personel" without an employee or a name.
QString title(const EmployeeModel *employee);
// "x" and the multiplier without trailing zeros; empty for a multiplier of exactly 1.
QString multiplierTag(double multiplier);

struct Look
{
    QString currency;
    bool tinted = false;
    // Draws the check box (ticked or not) in selection mode.
    bool checkBox = false;
    bool checked = false;
};
// `repaintTarget` is repainted when a photo the avatar asked for arrives.
void paint(QPainter &painter, const QRect &rect, const LedgerModel &entry, const EmployeeModel *employee,
           const Look &look, QWidget *repaintTarget);

} // namespace ProjectTimesheetRow

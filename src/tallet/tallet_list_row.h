#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;
struct LedgerModel;

// One record of the employee's movement list as a row: a timesheet row (the project, the
// description and the hour chips) or a payment row ("Ödeme" and the paying account), each with
// its date badge, the amount and the employee's running balance negated.
namespace TalletListRow {

constexpr int kHeight = 78;

// Tagged "tallet"; tagged "payment". A record that is a timesheet record, or no payment, shows as
// a timesheet row.
bool isTalletItem(const LedgerModel &record);
bool isLedgerItem(const LedgerModel &record);
bool isTimesheetRow(const LedgerModel &record);

// The employee's balance after the record, as the list shows it: the negated "from_balance" when
// the employee pays, else the negated "to_balance".
double shownBalance(const LedgerModel &record, const QString &employeeId);

// The chips of a timesheet row: the normal hours as days and the wage multiplier (with start and
// end), the overtime as a spoken duration and its multiplier (with "is_overtime"); a multiplier of
// exactly 1 gives an empty tag.
struct WorkSummary
{
    bool hasNormal = false;
    QString normal;
    QString normalMultiplier;
    bool hasOvertime = false;
    QString overtime;
    QString overtimeMultiplier;
};
WorkSummary workSummary(const LedgerModel &record);

// The title of the row: the capitalised project name ("-" when there is none), or "Ödeme".
QString title(const LedgerModel &record);
// The second line of a payment row: the capitalised name of the paying account.
QString paymentSource(const LedgerModel &record);

struct Look
{
    QString employeeId;
    QString currency;
    bool tinted = false;
    bool checkBox = false;
    bool checked = false;
};
void paint(QPainter &painter, const QRect &rect, const LedgerModel &record, const Look &look,
           const QWidget *styleTarget);

} // namespace TalletListRow

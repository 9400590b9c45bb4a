/*
 * Shows the timesheet card: a headline amount, a normal column and an overtime column, a line
 * counting the different employees, and the painted employee rows. The constructor builds the
 * layout once inside the card's child widget. setTimesheets runs on each refresh: it recomputes
 * through summarizeTimesheets, rewrites every text and colour, and replaces all rows, so the card
 * keeps nothing between calls but its widgets.
 */
#include "projects/summary/timesheet_card.h"

#include "projects/summary/personnel_rows_view.h"
#include "records/currency_info.h"
#include "records/employee_model.h"
#include "records/records_by_id.h"
#include "shell/controls/summary_parts.h"
#include "shell/navigator/text_style.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kPink(0xE9, 0x1E, 0x63);

// An employee's amounts, one per currency of his entries, in the display order of the currencies.
QString personnelAmount(const CurrencySums &amounts)
{
    // With no currencies, the row still shows a zero amount in the default currency.
    const QStringList codes = amounts.currencies();
    if (codes.isEmpty())
        return summaryMoney(Money(), CurrencyInfo::defaultCode());
    // The lines are joined into one comma-separated text to fit the row's single amount slot.
    return Formating().moneyLines(amounts, codes.first()).join(QStringLiteral(", "));
}

QLabel *cardLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text, so names and amounts taken from records are never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

TimesheetCard::TimesheetCard(QWidget *parent) : BaseSummaryCard(new QWidget, Glyph::Schedule, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_headline = summaryHeadline(column, child());

    auto *columns = new QWidget(child());
    // The columns are capped at 500 px so the two halves stay close together on wide pages.
    columns->setMaximumWidth(500);
    auto *side = new QHBoxLayout(columns);
    side->setContentsMargins(0, 0, 0, 0);
    // Equal stretch gives the normal and overtime columns the same width.
    side->addWidget(buildColumn(m_normal), 1);
    side->addWidget(buildColumn(m_overtime), 1);
    column->addWidget(columns);
    column->addSpacing(24);

    m_personnel = new FittedLine(child());
    column->addWidget(m_personnel);
    column->addSpacing(16);
    m_rows = new PersonnelRowsView(child());
    column->addWidget(m_rows);
}

QWidget *TimesheetCard::buildColumn(Column &column)
{
    auto *box = new QWidget;
    auto *texts = new QVBoxLayout(box);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    column.title = cardLabel(TextStyle::titleSmall(), box);
    column.hours = cardLabel(TextStyle::bodyMedium(), box);
    column.amount = cardLabel(TextStyle::make(16, QFont::Bold), box);
    texts->addWidget(column.title);
    texts->addWidget(column.hours);
    texts->addWidget(column.amount);
    return box;
}

void TimesheetCard::setTimesheets(const ProjectSummarySums::Entries &timesheets, const QString &currency)
{
    const AppLocale locale;
    const Formating format;
    // Texts are set on every call rather than in the constructor, so a language change that
    // triggers a refresh updates them.
    setTitle(locale.getLang(QStringLiteral("Tallet"), QStringLiteral("L419")));
    const ProjectSummarySums::TimesheetSummary summary = ProjectSummarySums::summarizeTimesheets(timesheets);
    m_headline->setText(summaryMoneyLines(summary.totalAmount, currency));
    // Colours are also reapplied on every call, so a theme change takes effect on the next
    // refresh.
    setTextColour(m_headline, Theme::scheme().primary);

    m_normal.title->setText(locale.getLang(QStringLiteral("Normal"), QStringLiteral("L324")));
    // Normal hours read as days and hours, overtime hours as hours only.
    m_normal.hours->setText(format.formatHoursToDaysAndHours(summary.normalHours));
    m_normal.amount->setText(summaryMoneyLines(summary.normalAmount, currency));
    setTextColour(m_normal.title, MaterialColor::Blue);
    m_overtime.title->setText(locale.getLang(QStringLiteral("Mesai"), QStringLiteral("L310")));
    m_overtime.hours->setText(format.formatOnlyHours(summary.overtimeHours));
    m_overtime.amount->setText(summaryMoneyLines(summary.overtimeAmount, currency));
    setTextColour(m_overtime.title, MaterialColor::Orange);

    m_personnel->setText(
        locale.getLang(QStringLiteral("Projede {0} Farklı Personel Çalıştı"), QStringLiteral("L411"))
            .replace(QLatin1String("{0}"), QString::number(summary.uniquePersonnel)));

    // Employees the program does not know get no row.
    const QHash<QString, std::shared_ptr<EmployeeModel>> employees = recordsById(employeeList().value());
    QList<PersonnelRow> rows;
    for (const ProjectSummarySums::PersonnelWorkInfo &info : summary.personnel) {
        const std::shared_ptr<EmployeeModel> employee = employees.value(info.employeeId);
        if (!employee)
            continue;
        PersonnelRow row;
        row.employeeId = info.employeeId;
        row.look.name = employee->name.value_or(QString());
        row.look.imageUrl = employee->image.value_or(QString());
        row.look.radius = 18;
        row.look.ring = 1;
        // Any gender other than "male", including none, gets pink.
        row.look.color = employee->gender == QLatin1String("male") ? MaterialColor::Blue : kPink;
        // Archived employees get the red passive mark.
        row.passive = employee->archived;
        row.name = format.capitalize(row.look.name);
        row.normalHours = format.formatHoursToDaysAndHours(info.normalHours);
        // Zero overtime leaves the text empty, which tells the row view to draw none.
        if (info.overtimeHours > 0)
            row.overtimeHours = format.formatOnlyHours(info.overtimeHours);
        // The employee's own currencies: a euro worker's row reads in euros.
        row.amount = personnelAmount(info.amount);
        rows.append(row);
    }
    // All rows are replaced at once, and the view resizes to the new count.
    m_rows->setRows(rows);
}

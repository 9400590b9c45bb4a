#pragma once

#include "reports/project_summary_sums.h"
#include "shell/controls/base_summary_card.h"

class FittedLine;
class PersonnelRowsView;
class QLabel;

// "Tallet": the wages of the project's timesheet entries, split into normal and overtime hours and
// amounts, the number of different employees, and one row per employee by amount. Employees the
// program does not know are counted but get no row.
class TimesheetCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    explicit TimesheetCard(QWidget *parent = nullptr);

    void setTimesheets(const ProjectSummarySums::Entries &timesheets, const QString &currency);

    QLabel *headline() const { return m_headline; }
    // One column: its title over the hours over the amount.
    struct Column
    {
        QLabel *title = nullptr;
        QLabel *hours = nullptr;
        QLabel *amount = nullptr;
    };
    const Column &normalColumn() const { return m_normal; }
    const Column &overtimeColumn() const { return m_overtime; }
    FittedLine *personnelLine() const { return m_personnel; }
    // The employee rows, highest amount first.
    PersonnelRowsView *rows() const { return m_rows; }

private:
    QWidget *buildColumn(Column &column);

    QLabel *m_headline;
    Column m_normal;
    Column m_overtime;
    FittedLine *m_personnel;
    PersonnelRowsView *m_rows;
};

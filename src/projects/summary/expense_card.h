#pragma once

#include "reports/project_summary_sums.h"
#include "shell/controls/base_summary_card.h"

class ExpenseBarChart;
class NoData;
class QLabel;
class QVBoxLayout;

// "Masraf Özeti": the total of the project's expenses and, by category, a bar chart and one row per
// category with its share of the total and its amount; the empty-state placeholder when no record
// carries a category.
class ExpenseSummaryCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    explicit ExpenseSummaryCard(QWidget *parent = nullptr);

    void setExpenses(const ProjectSummarySums::Entries &expenses, const QString &currency);

    QLabel *headline() const { return m_headline; }
    NoData *noData() const { return m_noData; }
    ExpenseBarChart *chart() const { return m_chart; }
    // The category rows in order, each named after its category's value.
    QList<QWidget *> rows() const { return m_rows; }

private:
    QWidget *buildRow(const ProjectSummarySums::ExpenseInfo &info, Money total);

    QLabel *m_headline;
    NoData *m_noData;
    QWidget *m_details;
    ExpenseBarChart *m_chart;
    QVBoxLayout *m_rowsLayout;
    QList<QWidget *> m_rows;
};

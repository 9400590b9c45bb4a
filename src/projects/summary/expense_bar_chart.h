#pragma once

#include "reports/project_summary_sums.h"

#include <QWidget>

class QLabel;

// The 120-pixel bar chart of the expense summary: one 16-pixel bar per category in its colour, the
// value axis from 0 to 1.1 × the largest amount with a grid line every quarter of it, and under
// each bar the category's icon. With a largest amount of 0 (or below) no bar is drawn.
class ExpenseBarChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 120;

    explicit ExpenseBarChart(QWidget *parent = nullptr);
    ~ExpenseBarChart() override;

    void setCategories(const QList<ProjectSummarySums::ExpenseInfo> &categories);
    // The bars drawn now.
    int barCount() const { return m_bars; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    void placeIcons();

    struct Chart;
    Chart *m_chart = nullptr;
    QList<ProjectSummarySums::ExpenseInfo> m_categories;
    QList<QLabel *> m_icons;
    int m_bars = 0;
};

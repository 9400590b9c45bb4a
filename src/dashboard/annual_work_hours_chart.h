#pragma once

#include <QWidget>

class AnnualWorkHoursChartState;
class RecentListArea;
class WorkHoursChartView;
class YearNavigator;

// The dashboard card "Yıllık Çalışma Grafiği": the weighted normal and overtime hours of every
// timesheet entry of one year by month, with a year selector. It loads when it is made and when the
// year changes, and reloads 600 ms after the last of a burst of pushed ledger records.
class AnnualWorkHoursChart : public QWidget
{
    Q_OBJECT
public:
    explicit AnnualWorkHoursChart(QWidget *parent = nullptr);

    AnnualWorkHoursChartState &state() const { return *m_state; }
    YearNavigator *yearNavigator() const { return m_navigator; }
    WorkHoursChartView *chartView() const { return m_chart; }
    RecentListArea *chartArea() const { return m_area; }

private:
    AnnualWorkHoursChartState *m_state;
    YearNavigator *m_navigator;
    WorkHoursChartView *m_chart;
    RecentListArea *m_area;
};

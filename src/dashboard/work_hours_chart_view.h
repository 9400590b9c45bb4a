#pragma once

#include "dashboard/annual_work_hours_chart_state.h"

#include <QtCharts/QChartView>

#include <optional>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

// The column chart of the yearly work-hours card: per month the normal hours in blue and the
// overtime hours in orange side by side, taking 70 % of the month's slot, built up over 1.5 s. Each
// column above 0 carries its hours in working-day words in a small box of its colour, drawn here
// along the column, at most half a month's slot thick, so that no two labels overlap; a click on a column
// shows its figures as a tooltip. No legend, no title.
class WorkHoursChartView : public QChartView
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 1500;
    static constexpr qreal kBarWidth = 0.7;

    explicit WorkHoursChartView(QWidget *parent = nullptr);

    // Animated, the columns grow and their labels show once they stand (a load); else they take
    // their heights at once, labels shown (a push).
    void setMonths(const QList<ChartData> &months, bool animated = true);
    const QList<ChartData> &months() const { return m_months; }

    // A column's label: the month (0 to 11), the series (0 normal, 1 overtime) and its text.
    struct Label
    {
        int month;
        int series;
        QString text;
    };
    // The labels of the columns above 0, month by month.
    QList<Label> labels() const;
    QBarSeries *series() const { return m_series; }

    // The tooltip of one column.
    QString tooltipText(int month, int series) const;

    // A label with the upright box its turned text takes, in the chart's scene.
    struct PlacedLabel
    {
        Label label;
        QRectF area;
    };
    // Where the labels stand at the chart's size now; none when the months are too narrow for a
    // readable label.
    QList<PlacedLabel> placedLabels() const;

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void applyColours();
    void fitMonthNames();
    // The font of the columns' labels when a label may be `room` pixels thick; none when even the
    // smallest readable font is thicker.
    std::optional<QFont> columnLabelFont(qreal room) const;
    std::optional<QFont> labelFont() const;

    QList<ChartData> m_months;
    QBarSeries *m_series;
    QBarSet *m_normal;
    QBarSet *m_overtime;
    QBarCategoryAxis *m_monthAxis;
    QValueAxis *m_valueAxis;
    bool m_labelsShown = false;
    QTimer *m_labelDelay;
};

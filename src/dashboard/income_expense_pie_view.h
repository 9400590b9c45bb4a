#pragma once

#include "dashboard/annual_income_expense_chart_state.h"

#include <QtCharts/QChartView>
#include <QtCharts/QPieSlice>

class QPieSeries;

// The pie of the yearly income and expense card: a slice per category in display order over the
// whole circle at 80 % of the room (smaller, down to 60 %, where an amount outside would
// otherwise reach past the chart's edge and be cut off), built up over 1.5 s, each slice above 0
// showing its amount (level inside the slice, else along its radius, at full or a slightly smaller
// size, else outside on an arm: whichever first fits at the current size), a legend of all six
// labels; a click on a slice shows "label: amount" as a tooltip. No title.
class IncomeExpensePieView : public QChartView
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 1500;
    static constexpr qreal kPieSize = 0.8;
    // The least it gives way to amounts outside its slices.
    static constexpr qreal kSmallestPieSize = 0.6;
    // The arm of an amount outside its slice, as a part of the radius.
    static constexpr qreal kArmLength = 0.12;

    explicit IncomeExpensePieView(QWidget *parent = nullptr);

    // Animated, the slices grow to their sums (a load); else they take them at once (a push).
    void setSlices(const QList<PieData> &slices, const QString &currency, bool animated = true);

    QPieSeries *series() const { return m_series; }
    // The legend's labels in order.
    QStringList legendLabels() const;
    // The amount text of each slice, in order.
    QStringList amountTexts() const;
    // The tooltip of one slice.
    QString tooltipText(int slice) const;
    // Whether every amount is 0: no slice is drawn, only the empty circle's outline.
    bool isEmpty() const { return m_empty; }

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void placeLabels();
    // Puts the slice's amount where the slice's edges do not cut it, for a pie of that radius.
    void placeAmount(QPieSlice *slice, qreal radius) const;
    // The largest radius up to `radius` at which every amount outside its slice stays within the plot
    // area beside its arm (the chart cuts an amount off at that edge, leaving its arm alone); without
    // `aside` only its top and bottom edges count.
    qreal radiusForOutsideAmounts(qreal radius, bool aside) const;
    void applyColours();

    QPieSeries *m_series;
    QList<PieData> m_slices;
    QStringList m_amounts;
    QFont m_labelFont;
    bool m_empty = true;
};

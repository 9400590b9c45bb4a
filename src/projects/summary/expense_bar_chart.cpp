/*
 * Draws the expense summary's bar chart with Qt Charts and lays the category icons under the bars.
 * setCategories rebuilds the icons, the bar sets and the axis range. placeIcons then sizes the
 * bars and moves each icon under its bar using the chart's plot area; it runs on every resize, on
 * plotAreaChanged, and once more from a zero-delay timer. The Chart struct only holds pointers:
 * the view is a child widget and owns the chart. The theme sets only grid and axis line colours.
 */
#include "projects/summary/expense_bar_chart.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

constexpr int kBarWidth = 16;
constexpr int kIconSize = 16;
// Space under the plot for the icons: 8 pixels below the axis and the icon.
constexpr int kIconBand = 8 + kIconSize + 4;

} // namespace

struct ExpenseBarChart::Chart
{
    QChartView *view = nullptr;
    QChart *chart = nullptr;
    QStackedBarSeries *series = nullptr;
    QValueAxis *values = nullptr;
    QBarCategoryAxis *positions = nullptr;
};

ExpenseBarChart::ExpenseBarChart(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_chart = new Chart;
    m_chart->chart = new QChart;
    m_chart->chart->legend()->hide();
    m_chart->chart->setBackgroundVisible(false);
    // The 28-pixel bottom margin (kIconBand) is the strip where placeIcons puts the icons, 8
    // pixels below the plot.
    m_chart->chart->setMargins(QMargins(0, 4, 0, kIconBand));
    m_chart->chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->chart->setAnimationDuration(150);
    m_chart->chart->setAnimationEasingCurve(QEasingCurve::Linear);
    // One set per category, each holding its amount at its own position only: stacked, every bar
    // takes its own colour.
    m_chart->series = new QStackedBarSeries;
    m_chart->chart->addSeries(m_chart->series);
    m_chart->values = new QValueAxis;
    m_chart->values->setLabelsVisible(false);
    // With TicksDynamic, grid lines fall at multiples of the tick interval counted from the anchor
    // 0, instead of at a fixed number of ticks; setCategories supplies the interval.
    m_chart->values->setTickType(QValueAxis::TicksDynamic);
    m_chart->values->setTickAnchor(0);
    m_chart->values->setMinorGridLineVisible(false);
    m_chart->positions = new QBarCategoryAxis;
    m_chart->positions->setLabelsVisible(false);
    m_chart->positions->setGridLineVisible(false);
    m_chart->chart->addAxis(m_chart->values, Qt::AlignLeft);
    m_chart->chart->addAxis(m_chart->positions, Qt::AlignBottom);
    m_chart->series->attachAxis(m_chart->values);
    m_chart->series->attachAxis(m_chart->positions);
    m_chart->view = new QChartView(m_chart->chart, this);
    m_chart->view->setRenderHint(QPainter::Antialiasing);
    m_chart->view->setFrameShape(QFrame::NoFrame);
    m_chart->view->setStyleSheet(QStringLiteral("background: transparent"));
    m_chart->view->setFocusPolicy(Qt::NoFocus);
    // The plot area moves whenever the chart re-lays itself out, so the icons and bar width follow
    // it.
    connect(m_chart->chart, &QChart::plotAreaChanged, this, [this] { placeIcons(); });
    applyTheme();
    connect(&Theme::instance(), &Theme::changed, this, &ExpenseBarChart::applyTheme);
}

ExpenseBarChart::~ExpenseBarChart()
{
    // This deletes only the pointer holder; the chart view is a child widget, and the chart
    // belongs to the view.
    delete m_chart;
}

void ExpenseBarChart::setCategories(const QList<ProjectSummarySums::ExpenseInfo> &categories)
{
    m_categories = categories;
    double largest = 0.0;
    for (const ProjectSummarySums::ExpenseInfo &info : categories)
        largest = std::max(largest, info.amount.toDouble());
    // m_bars counts categories only when some amount is above 0. For example, amounts 0 and -5
    // give a largest of 0 and no bars, although both icons are still made.
    m_bars = largest > 0.0 ? int(categories.size()) : 0;

    // Icons are rebuilt on each call, one per category, in the same order as the positions.
    qDeleteAll(m_icons);
    m_icons.clear();
    for (const ProjectSummarySums::ExpenseInfo &info : categories) {
        auto *icon = new QLabel(this);
        const QColor colour = QColor::fromRgba(info.category.color);
        icon->setPixmap(
            MaterialIcons::icon(info.category.icon, colour, kIconSize).pixmap(kIconSize, kIconSize));
        icon->setFixedSize(kIconSize, kIconSize);
        icon->show();
        m_icons.append(icon);
    }
    m_chart->series->clear();
    // The positions "0", "1" and so on only index the slots; their labels are hidden.
    QStringList positions;
    for (qsizetype i = 0; i < categories.size(); ++i)
        positions.append(QString::number(i));
    m_chart->positions->setCategories(positions);
    if (m_bars > 0) {
        for (qsizetype i = 0; i < categories.size(); ++i) {
            auto *set = new QBarSet(categories.at(i).category.value);
            QColor colour = QColor::fromRgba(categories.at(i).category.color);
            colour.setAlphaF(0.8);
            set->setColor(colour);
            set->setBorderColor(Qt::transparent);
            // Set i holds its amount at slot i and 0 everywhere else, and a negative amount draws
            // as 0. For example, amounts 30 and 50 make the sets {30, 0} and {0, 50}.
            for (qsizetype j = 0; j < categories.size(); ++j)
                set->append(i == j ? std::max(0.0, categories.at(i).amount.toDouble()) : 0.0);
            m_chart->series->append(set);
        }
    }
    // A largest amount of 200 gives an axis from 0 to 220 with lines every 50. With nothing to
    // draw, the axis keeps a non-empty range of 0 to 1 in steps of 0.25.
    m_chart->values->setRange(0, largest > 0.0 ? largest * 1.1 : 1.0);
    m_chart->values->setTickInterval(largest > 0.0 ? largest / 4 : 0.25);
    // The icons move to their bars once the chart has laid out its plot.
    QTimer::singleShot(0, this, [this] { placeIcons(); });
    // Placing the icons now as well keeps the new ones from sitting at 0,0 until the timer fires.
    placeIcons();
}

void ExpenseBarChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The chart view is in no layout, so it is sized to the whole widget by hand.
    m_chart->view->setGeometry(rect());
    placeIcons();
}

void ExpenseBarChart::placeIcons()
{
    const QRectF plot = m_chart->chart->plotArea();
    const qsizetype count = m_categories.size();
    if (count > 0 && plot.width() > 0)
        m_chart->series->setBarWidth(std::min(1.0, kBarWidth / (plot.width() / count)));
    for (qsizetype i = 0; i < m_icons.size(); ++i) {
        // Each icon centres on the middle of its slot. With no categories m_icons is empty, so the
        // loop never divides by a count of 0.
        const qreal x = plot.left() + plot.width() * (i + 0.5) / count;
        m_icons.at(i)->move(int(x) - kIconSize / 2, int(plot.bottom()) + 8);
    }
}

void ExpenseBarChart::applyTheme()
{
    const ColorScheme &scheme = Theme::scheme();
    QColor grid = scheme.outlineVariant;
    // Grid lines at 10% alpha and axis lines at 20% alpha of outlineVariant keep both faint next
    // to the bars.
    grid.setAlphaF(0.1);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.2);
    m_chart->values->setGridLineColor(grid);
    m_chart->values->setLinePen(QPen(border, 1));
    m_chart->positions->setLinePen(QPen(border, 1));
}

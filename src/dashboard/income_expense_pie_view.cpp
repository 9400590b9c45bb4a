#include "dashboard/income_expense_pie_view.h"

#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QCursor>
#include <QPainter>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <algorithm>
#include <QToolTip>

IncomeExpensePieView::IncomeExpensePieView(QWidget *parent) : QChartView(parent), m_series(new QPieSeries)
{
    setObjectName(QStringLiteral("incomeExpenseChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
    m_series->setPieSize(kPieSize);
    m_series->setPieStartAngle(0);
    m_series->setPieEndAngle(360);
    for (int category = 0; category < AnnualIncomeExpenseChartState::kCategoryCount; ++category) {
        auto *slice = new QPieSlice(QString(), 0);
        slice->setColor(AnnualIncomeExpenseChartState::categoryColour(category));
        QFont font = slice->labelFont();
        font.setBold(true);
        slice->setLabelFont(font);
        m_series->append(slice);
    }

    auto *chart = new QChart;
    chart->setTitle(QString());
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->addSeries(m_series);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimationMs);
    setChart(chart);

    connect(m_series, &QPieSeries::clicked, this, [this](QPieSlice *slice) {
        QToolTip::showText(QCursor::pos(), tooltipText(int(m_series->slices().indexOf(slice))), this);
    });
    connect(&Theme::instance(), &Theme::changed, this, &IncomeExpensePieView::applyColours);
    applyColours();
}

void IncomeExpensePieView::setSlices(const QList<PieData> &slices, const QString &currency)
{
    m_slices = slices;
    m_amounts.clear();
    const Formating formating;
    const QList<QPieSlice *> pieSlices = m_series->slices();
    double sum = 0;
    for (int i = 0; i < pieSlices.size(); ++i) {
        const double amount = i < slices.size() ? slices[i].amount : 0.0;
        sum += std::max(0.0, amount);
        m_amounts.append(formating.currency(formating.plain(amount), currency));
        pieSlices[i]->setValue(amount);
        // The slice's own label is its amount; slices of 0 show none, so that they do not pile up.
        pieSlices[i]->setLabel(m_amounts.last());
        pieSlices[i]->setLabelVisible(amount > 0);
    }
    // With nothing to share out the chart would draw one slice as the whole circle: it draws none
    // and the empty circle is outlined instead.
    m_empty = !(sum > 0);
    m_series->setPieSize(m_empty ? 0.0 : kPieSize);
    placeLabels();
    // The legend names the categories instead.
    const QList<QLegendMarker *> markers = chart()->legend()->markers(m_series);
    for (int i = 0; i < markers.size() && i < slices.size(); ++i)
        markers[i]->setLabel(slices[i].category);
}

QStringList IncomeExpensePieView::legendLabels() const
{
    QStringList labels;
    for (QLegendMarker *marker : chart()->legend()->markers(m_series))
        labels.append(marker->label());
    return labels;
}

QStringList IncomeExpensePieView::amountTexts() const
{
    return m_amounts;
}

QString IncomeExpensePieView::tooltipText(int slice) const
{
    if (slice < 0 || slice >= m_slices.size() || slice >= m_amounts.size())
        return {};
    return m_slices[slice].category + QStringLiteral(": ") + m_amounts[slice];
}

void IncomeExpensePieView::placeLabels()
{
    // A slice too narrow for its amount shows it outside, on an arm of its colour.
    const ColorScheme &scheme = Theme::scheme();
    for (QPieSlice *slice : m_series->slices()) {
        const bool inside = slice->percentage() >= kInsideShare;
        slice->setLabelPosition(inside ? QPieSlice::LabelInsideHorizontal : QPieSlice::LabelOutside);
        slice->setLabelColor(inside ? QColor(Qt::white) : scheme.onSurface);
        slice->setLabelArmLengthFactor(0.12);
        slice->setPen(QPen(scheme.surfaceContainer, 1.5));
    }
}

void IncomeExpensePieView::applyColours()
{
    chart()->legend()->setLabelColor(Theme::scheme().onSurface);
    placeLabels();
    viewport()->update();
}

void IncomeExpensePieView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (!m_empty)
        return;
    const QRectF plot = chart()->mapToScene(chart()->plotArea()).boundingRect();
    const qreal radius = std::min(plot.width(), plot.height()) * kPieSize / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Theme::scheme().outlineVariant, 2, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(plot.center(), radius, radius);
    painter->restore();
}

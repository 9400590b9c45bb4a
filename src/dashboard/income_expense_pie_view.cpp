#include "dashboard/income_expense_pie_view.h"

#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QCursor>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QToolTip>

IncomeExpensePieView::IncomeExpensePieView(QWidget *parent) : QChartView(parent), m_series(new QPieSeries)
{
    setObjectName(QStringLiteral("incomeExpenseChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
    m_series->setPieSize(0.8);
    m_series->setPieStartAngle(0);
    m_series->setPieEndAngle(360);
    for (int category = 0; category < AnnualIncomeExpenseChartState::kCategoryCount; ++category) {
        auto *slice = new QPieSlice(QString(), 0);
        slice->setColor(AnnualIncomeExpenseChartState::categoryColour(category));
        slice->setBorderColor(Qt::transparent);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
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
    for (int i = 0; i < pieSlices.size(); ++i) {
        const double amount = i < slices.size() ? slices[i].amount : 0.0;
        m_amounts.append(formating.currency(formating.plain(amount), currency));
        pieSlices[i]->setValue(amount);
        // The slice's own label is its amount; slices of 0 show none, so that they do not pile up.
        pieSlices[i]->setLabel(m_amounts.last());
        pieSlices[i]->setLabelVisible(amount > 0);
    }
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

void IncomeExpensePieView::applyColours()
{
    chart()->legend()->setLabelColor(Theme::scheme().onSurface);
}

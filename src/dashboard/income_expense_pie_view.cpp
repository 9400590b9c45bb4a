#include "dashboard/income_expense_pie_view.h"

#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtMath>
#include <QTransform>

#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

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
        m_labelFont = slice->labelFont();
        m_labelFont.setBold(true);
        slice->setLabelFont(m_labelFont);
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
    // Whether an amount fits inside its slice depends on the pie's size.
    connect(chart, &QChart::plotAreaChanged, this, &IncomeExpensePieView::placeLabels);
    connect(&Theme::instance(), &Theme::changed, this, &IncomeExpensePieView::applyColours);
    applyColours();
}

void IncomeExpensePieView::setSlices(const QList<PieData> &slices, const QString &currency, bool animated)
{
    chart()->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
    m_slices = slices;
    m_amounts.clear();
    const Formating formating;
    const QList<QPieSlice *> pieSlices = m_series->slices();
    double sum = 0;
    for (int i = 0; i < pieSlices.size(); ++i) {
        const Money money = i < slices.size() ? slices[i].amount : Money();
        const double amount = money.toDouble();
        sum += std::max(0.0, amount);
        m_amounts.append(formating.money(money, currency));
        pieSlices[i]->setValue(amount);
        // The slice's own label is its amount; slices of 0 show none, so that they do not pile up.
        pieSlices[i]->setLabel(m_amounts.last());
        pieSlices[i]->setLabelVisible(amount > 0);
    }
    // With nothing to share out the chart would draw one slice as the whole circle: it draws none
    // and the empty circle is outlined instead.
    m_empty = !(sum > 0);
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
    // A slice too narrow for its amount shows it outside, on an arm of its colour; the pie gives way
    // to such amounts near the chart's edge, as far as that keeps every amount outside whole.
    const QRectF plot = chart()->plotArea();
    const qreal room = std::min(plot.width(), plot.height()) / 2;
    const auto placeAll = [this](qreal radius) {
        for (QPieSlice *slice : m_series->slices())
            placeAmount(slice, radius);
    };
    // The largest size at which every amount outside stays whole, else the largest at which none
    // goes past the top or the bottom (the chart shows nothing of such an amount, while one past a
    // side keeps its start); the full size when none is.
    qreal size = m_empty ? 0.0 : kPieSize;
    for (const bool aside : {true, false}) {
        if (m_empty || room <= 0)
            break;
        const auto fitting = [&] {
            for (qreal tried = kPieSize; tried > kSmallestPieSize - 0.001; tried -= 0.02) {
                placeAll(tried * room);
                if (radiusForOutsideAmounts(tried * room, aside) >= tried * room - 0.5)
                    return tried;
            }
            return 0.0;
        };
        if (const qreal fits = fitting(); fits > 0) {
            size = fits;
            break;
        }
    }
    placeAll(size * room);
    m_series->setPieSize(size);
    const ColorScheme &scheme = Theme::scheme();
    for (QPieSlice *slice : m_series->slices()) {
        const bool inside = slice->labelPosition() != QPieSlice::LabelOutside;
        slice->setLabelColor(inside ? QColor(Qt::white) : scheme.onSurface);
        slice->setLabelArmLengthFactor(kArmLength);
        slice->setPen(QPen(scheme.surfaceContainer, 1.5));
    }
}

qreal IncomeExpensePieView::radiusForOutsideAmounts(qreal radius, bool aside) const
{
    const QRectF plot = chart()->plotArea();
    // The chart's arm reaches past its own length: twice it keeps the amount whole.
    const qreal reach = 1 + 2 * kArmLength;
    qreal fits = radius;
    for (QPieSlice *slice : m_series->slices()) {
        if (!slice->isLabelVisible() || slice->labelPosition() != QPieSlice::LabelOutside)
            continue;
        // The amount stands on the arm's level end, away from the pie, its text above that line.
        const QSizeF text =
            QFontMetricsF(slice->labelFont()).size(Qt::TextSingleLine, slice->label()) + QSizeF(4, 4);
        const qreal middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
        const qreal up = std::cos(middle);
        const qreal across = std::abs(std::sin(middle));
        if (up > 0)
            fits = std::min(fits, (plot.height() / 2 - text.height()) / (reach * up));
        else if (up < 0)
            fits = std::min(fits, plot.height() / 2 / (reach * -up));
        if (aside && across > 0)
            fits = std::min(fits, (plot.width() / 2 - text.width()) / (reach * across));
    }
    return std::max(fits, 0.0);
}

void IncomeExpensePieView::placeAmount(QPieSlice *slice, qreal radius) const
{
    slice->setLabelFont(m_labelFont);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    const QRectF plot = chart()->plotArea();
    if (radius <= 0 || slice->angleSpan() <= 0)
        return;
    // Pie angles run clockwise from 12 o'clock, the painter's counter-clockwise from 3 o'clock.
    const QPointF centre = plot.center();
    QPainterPath wedge(centre);
    wedge.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                90 - slice->startAngle(), -slice->angleSpan());
    wedge.closeSubpath();
    // An inside label is centred at half the radius on the slice's middle line.
    const qreal middle = slice->startAngle() + slice->angleSpan() / 2;
    const QTransform at =
        QTransform::fromTranslate(centre.x() + std::sin(qDegreesToRadians(middle)) * radius / 2,
                                  centre.y() - std::cos(qDegreesToRadians(middle)) * radius / 2);
    for (const qreal scale : {1.0, 0.85}) {
        QFont font = m_labelFont;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
        QRectF text = QFontMetricsF(font).tightBoundingRect(slice->label()).adjusted(-1, -1, 1, 1);
        text.moveCenter(QPointF());
        const std::pair<QPieSlice::LabelPosition, qreal> tries[] = {
            {QPieSlice::LabelInsideHorizontal, 0}, {QPieSlice::LabelInsideNormal, middle - 90}};
        for (const auto &[position, turn] : tries) {
            QPainterPath box;
            box.addPolygon(QTransform(at).rotate(turn).map(QPolygonF(text)));
            if (wedge.contains(box)) {
                slice->setLabelFont(font);
                slice->setLabelPosition(position);
                return;
            }
        }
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

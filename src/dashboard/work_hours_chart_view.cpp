#include "dashboard/work_hours_chart_view.h"

#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QCursor>
#include <QPainterPath>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kNormalColour(0x21, 0x96, 0xF3);   // blue
const QColor kOvertimeColour(0xFF, 0x98, 0x00); // orange

QString seriesName(int series)
{
    return series == 0
               ? AppLocale().getLang(QStringLiteral("Normal Çalışma Saatleri"), QStringLiteral("L329"))
               : AppLocale().getLang(QStringLiteral("Mesai Saatleri"), QStringLiteral("L313"));
}

} // namespace

WorkHoursChartView::WorkHoursChartView(QWidget *parent)
    : QChartView(parent), m_series(new QBarSeries), m_normal(new QBarSet(QString())),
      m_overtime(new QBarSet(QString())), m_monthAxis(new QBarCategoryAxis), m_valueAxis(new QValueAxis),
      m_labelDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("workHoursChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
    m_normal->setColor(kNormalColour);
    m_normal->setBorderColor(kNormalColour);
    m_overtime->setColor(kOvertimeColour);
    m_overtime->setBorderColor(kOvertimeColour);
    m_series->append(m_normal);
    m_series->append(m_overtime);
    m_series->setBarWidth(kBarWidth);

    auto *chart = new QChart;
    chart->setTitle(QString());
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->addSeries(m_series);
    chart->addAxis(m_monthAxis, Qt::AlignBottom);
    chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_series->attachAxis(m_monthAxis);
    m_series->attachAxis(m_valueAxis);
    m_valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimationMs);
    setChart(chart);

    // The labels show once the columns stand.
    m_labelDelay->setSingleShot(true);
    m_labelDelay->setInterval(kAnimationMs);
    connect(m_labelDelay, &QTimer::timeout, this, [this] {
        m_labelsShown = true;
        viewport()->update();
    });
    connect(m_series, &QBarSeries::clicked, this, [this](int index, QBarSet *set) {
        QToolTip::showText(QCursor::pos(), tooltipText(index, set == m_normal ? 0 : 1), this);
    });
    connect(&Theme::instance(), &Theme::changed, this, &WorkHoursChartView::applyColours);
    applyColours();
}

void WorkHoursChartView::setMonths(const QList<ChartData> &months)
{
    m_months = months;
    QStringList names;
    QList<qreal> normal;
    QList<qreal> overtime;
    qreal highest = 0;
    for (const ChartData &month : months) {
        names.append(month.month);
        normal.append(month.normalHours);
        overtime.append(month.overtimeHours);
        highest = std::max({highest, qreal(month.normalHours), qreal(month.overtimeHours)});
    }
    m_monthAxis->setCategories(names);
    m_valueAxis->setRange(0, highest > 0 ? highest * 1.1 : 10);
    m_valueAxis->applyNiceNumbers();
    m_normal->remove(0, m_normal->count());
    m_overtime->remove(0, m_overtime->count());
    m_normal->append(normal);
    m_overtime->append(overtime);
    m_labelsShown = false;
    m_labelDelay->start();
    viewport()->update();
}

QList<WorkHoursChartView::Label> WorkHoursChartView::labels() const
{
    const Formating formating;
    QList<Label> found;
    for (int month = 0; month < m_months.size(); ++month) {
        const double values[2] = {m_months[month].normalHours, m_months[month].overtimeHours};
        for (int series = 0; series < 2; ++series) {
            if (values[series] > 0)
                found.append({month, series, formating.formatHoursToDaysAndHours(values[series])});
        }
    }
    return found;
}

QString WorkHoursChartView::tooltipText(int month, int series) const
{
    if (month < 0 || month >= m_months.size())
        return {};
    const ChartData &data = m_months[month];
    return data.month + QStringLiteral(" · ") + seriesName(series) + QStringLiteral(": ") +
           Formating().formatHoursToDaysAndHours(series == 0 ? data.normalHours : data.overtimeHours);
}

void WorkHoursChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (!m_labelsShown)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPointSize(10);
    font.setBold(true);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF plot = chart()->mapToScene(chart()->plotArea()).boundingRect();
    for (const Label &label : labels()) {
        const double value =
            label.series == 0 ? m_months[label.month].normalHours : m_months[label.month].overtimeHours;
        // Each of the two columns takes half of the 70 % of its month's slot.
        const qreal centre = label.month + (label.series == 0 ? -1 : 1) * kBarWidth / 4;
        const QPointF top = chart()->mapToScene(chart()->mapToPosition(QPointF(centre, value), m_series));
        const QPointF base = chart()->mapToScene(chart()->mapToPosition(QPointF(centre, 0), m_series));
        // The text runs up the column, in a box starting just inside its top.
        const qreal length = metrics.horizontalAdvance(label.text) + 8;
        const qreal thickness = metrics.height() + 2;
        const qreal boxTop =
            std::clamp(std::min(top.y() + 3, base.y() - length - 2), plot.top(), plot.bottom());
        painter->save();
        painter->translate(top.x(), boxTop + length);
        painter->rotate(-90);
        const QRectF box(0, -thickness / 2, length, thickness);
        const QColor colour = label.series == 0 ? kNormalColour : kOvertimeColour;
        QColor fill = colour;
        fill.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        painter->fillPath(path, Theme::scheme().surface);
        painter->fillPath(path, fill);
        painter->setPen(colour);
        painter->drawText(box, Qt::AlignCenter, label.text);
        painter->restore();
    }
    painter->restore();
}

void WorkHoursChartView::applyColours()
{
    const ColorScheme &scheme = Theme::scheme();
    for (QAbstractAxis *axis :
         {static_cast<QAbstractAxis *>(m_monthAxis), static_cast<QAbstractAxis *>(m_valueAxis)}) {
        axis->setLabelsBrush(scheme.onSurface);
        axis->setLinePenColor(scheme.outlineVariant);
        axis->setGridLineColor(scheme.outlineVariant);
    }
    m_monthAxis->setGridLineVisible(false);
    viewport()->update();
}

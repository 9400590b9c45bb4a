#include "dashboard/work_hours_chart_view.h"

#include "shell/style/app_fonts.h"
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

// Month names: their usual size, the least they shrink to, and the room QtCharts keeps around a
// name (the label's padding on both sides and its text margins, with a pixel to spare). Names still
// too wide at the least size (French "mars" and "sept.", German "März") take the condensed face.
constexpr int kMonthNamePoints = 9;
constexpr int kSmallestMonthNamePoints = 7;
constexpr qreal kMonthNameRoom = 11;
// Column labels: 10-point bold while the columns are wide enough, never below 7 points.
constexpr int kColumnLabelPoints = 10;
constexpr int kSmallestColumnLabelPoints = 7;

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
    // The plot's width decides how much room each month name has.
    connect(chart, &QChart::plotAreaChanged, this, &WorkHoursChartView::fitMonthNames);
    fitMonthNames();
}

void WorkHoursChartView::fitMonthNames()
{
    // QtCharts elides a name wider than the axis's width shared among its ticks (one more than the
    // months) less the room around it: the names shrink as far as they must, down to the smallest
    // size that is still read easily.
    const QStringList names = m_monthAxis->categories();
    const qreal slot = names.isEmpty() ? 0 : chart()->plotArea().width() / (names.size() + 1);
    const auto fits = [&names, slot](const QFont &font) {
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString &name : names)
            widest = std::max(widest, metrics.horizontalAdvance(name));
        return widest + kMonthNameRoom <= slot;
    };
    QFont font = this->font();
    for (int points = kMonthNamePoints; points >= kSmallestMonthNamePoints; --points) {
        font.setPointSize(points);
        if (fits(font))
            break;
    }
    if (!fits(font))
        font.setFamily(QString::fromLatin1(AppFonts::kCondensedFamily));
    // The setter ignores an unchanged font, so the plot area's change this causes ends here.
    m_monthAxis->setLabelsFont(font);
}

std::optional<QFont> WorkHoursChartView::columnLabelFont(qreal room) const
{
    QFont font = this->font();
    font.setBold(true);
    for (int points = kColumnLabelPoints; points >= kSmallestColumnLabelPoints; --points) {
        font.setPointSize(points);
        if (QFontMetricsF(font).height() + 2 <= room)
            return font;
    }
    return std::nullopt;
}

void WorkHoursChartView::setMonths(const QList<ChartData> &months, bool animated)
{
    chart()->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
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
    // Labels wait for growing columns; columns that stand already keep theirs.
    if (animated) {
        m_labelsShown = false;
        m_labelDelay->start();
    } else if (!m_labelDelay->isActive()) {
        m_labelsShown = true;
    }
    fitMonthNames();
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

std::optional<QFont> WorkHoursChartView::labelFont() const
{
    // Each label may take half of its month's slot.
    const qreal slot = m_months.isEmpty() ? 0 : chart()->plotArea().width() / m_months.size();
    return columnLabelFont(slot / 2 - 1);
}

QList<WorkHoursChartView::PlacedLabel> WorkHoursChartView::placedLabels() const
{
    // Each of the two columns takes half of the 70 % of its month's slot. A label stands along its
    // column, at most half a slot thick, moved out from the month's middle as far as its thickness
    // needs: the two labels of a month, and two neighbouring months, never overlap. Slots too
    // narrow for a readable label leave the figures to the tooltips.
    const std::optional<QFont> font = labelFont();
    if (!font)
        return {};
    const QRectF plot = chart()->mapToScene(chart()->plotArea()).boundingRect();
    const qreal slot = plot.width() / m_months.size();
    const QFontMetricsF metrics(*font);
    const qreal thickness = metrics.height() + 2;
    const qreal offset = std::max(slot * kBarWidth / 4, thickness / 2 + 0.5);
    QList<PlacedLabel> placed;
    for (const Label &label : labels()) {
        const double value =
            label.series == 0 ? m_months[label.month].normalHours : m_months[label.month].overtimeHours;
        const QPointF top =
            chart()->mapToScene(chart()->mapToPosition(QPointF(label.month, value), m_series));
        const QPointF base = chart()->mapToScene(chart()->mapToPosition(QPointF(label.month, 0), m_series));
        const qreal x = top.x() + (label.series == 0 ? -offset : offset);
        // The text runs up the column, in a box starting just inside its top.
        const qreal length = metrics.horizontalAdvance(label.text) + 8;
        const qreal boxTop =
            std::clamp(std::min(top.y() + 3, base.y() - length - 2), plot.top(), plot.bottom());
        placed.append({label, QRectF(x - thickness / 2, boxTop, thickness, length)});
    }
    return placed;
}

void WorkHoursChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    const std::optional<QFont> font = labelFont();
    if (!m_labelsShown || !font)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(*font);
    for (const PlacedLabel &placed : placedLabels()) {
        painter->save();
        painter->translate(placed.area.left(), placed.area.bottom());
        painter->rotate(-90);
        const QRectF box(0, 0, placed.area.height(), placed.area.width());
        const QColor colour = placed.label.series == 0 ? kNormalColour : kOvertimeColour;
        QColor fill = colour;
        fill.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        painter->fillPath(path, Theme::scheme().surface);
        painter->fillPath(path, fill);
        painter->setPen(colour);
        painter->drawText(box, Qt::AlignCenter, placed.label.text);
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

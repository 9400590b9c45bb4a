/*
 * Assembles the yearly work-hours card from the shared year frame, which gets the state, a chart
 * glyph, the localized title and a redraw callback that hands the state's monthly hours to the
 * chart view.
 */
#include "dashboard/annual_work_hours_chart.h"

#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/work_hours_chart_view.h"
#include "dashboard/year_chart_frame.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

AnnualWorkHoursChart::AnnualWorkHoursChart(QWidget *parent)
    : QWidget(parent), m_state(new AnnualWorkHoursChartState(this)), m_chart(new WorkHoursChartView(this))
{
    setObjectName(QStringLiteral("annualWorkHoursChart"));
    const YearChartFrame::Parts frame = YearChartFrame::build(
        this, *m_state, Glyph::BarChart,
        [] { return AppLocale().getLang(QStringLiteral("Yıllık Çalışma Grafiği"), QStringLiteral("L605")); },
        m_chart, [this](bool animated) { m_chart->setMonths(m_state->getMonthlyWorkHours(), animated); });
    m_navigator = frame.navigator;
    m_area = frame.area;
    // The first load runs only after the frame holds the state and the redraw callback.
    m_state->load();
}

#include "dashboard/annual_work_hours_chart.h"

#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/card_title.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/work_hours_chart_view.h"
#include "dashboard/year_navigator.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>

namespace {

constexpr char32_t kBarChartIcon = 0xE26B;
const QColor kTitleColour(0x21, 0x96, 0xF3); // blue

} // namespace

AnnualWorkHoursChart::AnnualWorkHoursChart(QWidget *parent)
    : QWidget(parent), m_state(new AnnualWorkHoursChartState(this)), m_chart(new WorkHoursChartView(this))
{
    setObjectName(QStringLiteral("annualWorkHoursChart"));
    auto *title = new CardTitle(
        kBarChartIcon, kTitleColour,
        [] { return AppLocale().getLang(QStringLiteral("Yıllık Çalışma Grafiği"), QStringLiteral("L605")); },
        this);
    m_navigator = new YearNavigator(
        m_state->selectedDate.value(),
        [this](const QDateTime &date) { m_state->selectYear(date.date().year()); }, this);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_navigator);
    m_area = new RecentListArea(m_chart, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addLayout(titleRow);
    column->addWidget(m_area, 1);

    m_state->isLoading.listen(this, [this] { sync(); });
    m_state->entries.listen(this, [this] { sync(); });
    m_state->selectedDate.listen(this, [this](const QDateTime &date) { m_navigator->setDate(date); });
    // Month names and labels follow the language.
    lang().listen(this, [this] { m_chart->setMonths(m_state->getMonthlyWorkHours()); });
    sync();
    m_state->load();
}

void AnnualWorkHoursChart::sync()
{
    if (!m_state->isLoading.value())
        m_chart->setMonths(m_state->getMonthlyWorkHours());
    m_area->showFor(m_state->isLoading.value(), true);
}

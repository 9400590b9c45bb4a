#include "dashboard/annual_income_expense_chart.h"

#include "dashboard/account_picker.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/card_title.h"
#include "dashboard/currency_code_picker.h"
#include "dashboard/income_expense_pie_view.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/year_navigator.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>

namespace {

constexpr char32_t kPieChartIcon = 0xE6C4;
const QColor kTitleColour(0x21, 0x96, 0xF3); // blue

} // namespace

AnnualIncomeExpenseChart::AnnualIncomeExpenseChart(QWidget *parent)
    : QWidget(parent), m_state(new AnnualIncomeExpenseChartState(this)),
      m_chart(new IncomeExpensePieView(this))
{
    setObjectName(QStringLiteral("annualIncomeExpenseChart"));
    auto *title = new CardTitle(
        kPieChartIcon, kTitleColour,
        [] { return AppLocale().getLang(QStringLiteral("Yıllık Kasa Grafiği"), QStringLiteral("L604")); },
        this);
    m_navigator = new YearNavigator(
        m_state->selectedDate.value(),
        [this](const QDateTime &date) { m_state->selectYear(date.date().year()); }, this);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_navigator);

    m_accounts = new AccountPicker(
        m_state->acoount.value(), [this](const QString &id) { m_state->selectAccount(id); }, this);
    m_currency = new CurrencyCodePicker(
        m_state->currenc.value(), [] { return Theme::scheme().onSurface; },
        [this](const QString &code) { m_state->selectCurrency(code); }, this);
    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(8);
    pickers->addStretch(1);
    pickers->addWidget(m_accounts);
    pickers->addWidget(m_currency);
    pickers->addStretch(1);

    m_area = new RecentListArea(m_chart, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addLayout(titleRow);
    column->addLayout(pickers);
    column->addWidget(m_area, 1);

    m_state->isLoading.listen(this, [this] { sync(); });
    m_state->entries.listen(this, [this] { sync(); });
    m_state->selectedDate.listen(this, [this](const QDateTime &date) { m_navigator->setDate(date); });
    m_state->acoount.listen(this, [this](const QString &id) { m_accounts->setAccountId(id); });
    m_state->currenc.listen(this, [this](const QString &code) { m_currency->setCode(code); });
    // The legend follows the language.
    lang().listen(this,
                  [this] { m_chart->setSlices(m_state->getIncomeExpenseData(), m_state->currenc.value()); });
    sync();
    m_state->load();
}

void AnnualIncomeExpenseChart::sync()
{
    if (!m_state->isLoading.value())
        m_chart->setSlices(m_state->getIncomeExpenseData(), m_state->currenc.value());
    m_area->showFor(m_state->isLoading.value(), true);
}

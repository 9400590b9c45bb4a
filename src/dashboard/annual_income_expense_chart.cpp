/*
 * Assembles the yearly pie card. It combines the state, the pie view, the frame from
 * YearChartFrame, and a row holding the account and currency pickers. The pickers report choices
 * to the state, and listeners on the state's observables push values back into the pickers, so
 * both stay in step. `showSlices` reads the slices for the current currency; it is handed to the
 * frame and is called with animation on a currency change. load() runs last, once every listener
 * is connected.
 */
#include "dashboard/annual_income_expense_chart.h"

#include "dashboard/account_picker.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/currency_code_picker.h"
#include "dashboard/income_expense_pie_view.h"
#include "dashboard/year_chart_frame.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>

AnnualIncomeExpenseChart::AnnualIncomeExpenseChart(QWidget *parent)
    : QWidget(parent), m_state(new AnnualIncomeExpenseChartState(this)),
      m_chart(new IncomeExpensePieView(this))
{
    setObjectName(QStringLiteral("annualIncomeExpenseChart"));
    // `animated` lets each caller choose whether the pie moves to its new slices or jumps to them.
    const auto showSlices = [this](bool animated) {
        m_chart->setSlices(m_state->getIncomeExpenseData(), m_state->currenc.value(), animated);
    };
    const YearChartFrame::Parts frame = YearChartFrame::build(
        this, *m_state, Glyph::PieChart,
        [] { return AppLocale().getLang(QStringLiteral("Yıllık Kasa Grafiği"), QStringLiteral("L604")); },
        m_chart, showSlices);
    m_navigator = frame.navigator;
    m_area = frame.area;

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
    // Index 1 puts the picker row directly after the frame's first item in its column.
    frame.column->insertLayout(1, pickers);

    // The picker follows the state's account even when the change does not come from the picker.
    m_state->acoount.listen(this, [this](const QString &id) { m_accounts->setAccountId(id); });
    // The year's records are loaded in every currency: a currency chosen only sums them anew.
    m_state->currenc.listen(this, [this, showSlices](const QString &code) {
        m_currency->setCode(code);
        showSlices(true);
    });
    // Loading comes last so that the first results reach listeners that are already connected.
    m_state->load();
}

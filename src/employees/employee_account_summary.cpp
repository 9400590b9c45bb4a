/*
 * Shows one employee's month. A top bar holds a month selector and a currency filter. Below it are
 * a finance card of the month's figures and two calendars that mark timesheet days and payment
 * days. The state object owns the employee, the month and the currency and emits changed. Every
 * change runs refresh, which repaints all the cards from the state in one pass. The selector and
 * the currency box write into the state, and tapping a marked day opens that record's details.
 */
#include "employees/employee_account_summary.h"

#include "accounts/currency_filter_box.h"
#include "accounts/ledger_details_dialog.h"
#include "employees/employee_account_summary_state.h"
#include "employees/employee_finance_card.h"
#include "records/balance_sign.h"
#include "server/month_loader.h"
#include "shell/controls/base_summary_card.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/month_grid.h"
#include "shell/controls/submiting_form_content.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 460;

} // namespace

// Days without a record get an empty look. A payment day gets one dot. A work day gets one mark
// when it has both times and another when it is overtime, so a day can carry both marks or only
// the taken fill.
MonthGridDay EmployeeAccountSummary::dayLook(const std::shared_ptr<LedgerModel> &record, bool payments)
{
    MonthGridDay look;
    if (!record)
        return look;
    look.fill = MonthGridDay::Fill::taken;
    look.tappable = true;
    if (payments) {
        look.marks.append({MonthGridDay::MarkShape::dot, MaterialColor::Green});
        return look;
    }
    if (record->startTime && record->endTime)
        look.marks.append({MonthGridDay::MarkShape::timer, MaterialColor::Blue});
    if (record->isOvertime == true)
        look.marks.append({MonthGridDay::MarkShape::timer, MaterialColor::Orange});
    return look;
}

EmployeeAccountSummary::EmployeeAccountSummary(std::shared_ptr<const EmployeeModel> employee, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<EmployeeAccountSummaryState>(std::move(employee)))
{
    setObjectName(QStringLiteral("employeeAccountSummary"));
    m_state->loader().retryWhenShown(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());

    auto *column = new QWidget;
    // The column is capped at the column width plus its 16-pixel margins on each side: 460 + 32 =
    // 492.
    column->setMaximumWidth(kColumnWidth + 32);
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(15);
    cards->addSpacing(0);
    m_finance = new EmployeeFinanceCard;
    cards->addWidget(m_finance);
    m_workCard = buildCalendar(m_workGrid, false);
    cards->addWidget(m_workCard);
    m_paymentCard = buildCalendar(m_paymentGrid, true);
    cards->addWidget(m_paymentCard);
    cards->addStretch(1);

    auto *centred = new QWidget;
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column, 0, Qt::AlignHCenter);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("summaryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(centred);
    // The scroll area sits inside a busy overlay, which refresh turns on while the state is
    // loading.
    m_busy = new SubmitingFormContent(false, scroll);
    layout->addWidget(m_busy, 1);

    connect(m_state.get(), &EmployeeAccountSummaryState::changed, this, &EmployeeAccountSummary::refresh);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    // The month of today at once (taken from another page that shows it, or loaded); the selector's
    // first report chooses it again.
    m_state->setMonthDates();
    refresh();
}

EmployeeAccountSummary::~EmployeeAccountSummary() = default;

void EmployeeAccountSummary::setEmployee(std::shared_ptr<const EmployeeModel> employee)
{
    m_state->setEmployee(std::move(employee));
}

QWidget *EmployeeAccountSummary::buildTopBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("summaryTopBar"));
    // The divider uses the theme's outline colour at a tenth of its opacity. It is repainted on
    // each theme change, and the connection ends with the bar.
    const auto paintBorder = [bar] {
        QColor divider = Theme::scheme().outlineVariant;
        divider.setAlphaF(0.10f);
        bar->setStyleSheet(QStringLiteral("QFrame#summaryTopBar { border-bottom: 1px solid %1; }")
                               .arg(divider.name(QColor::HexArgb)));
    };
    paintBorder();
    connect(&Theme::instance(), &Theme::changed, bar, paintBorder);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    // Each month the selector reports moves the state to that month.
    m_month = new CustomDateTimeLine([this](const QDateTime &date) { m_state->setMonthDates(date); });
    row->addWidget(m_month, 1);
    // The box starts at the state's currency. A chosen code goes into the state, and refresh sets
    // the box back from the state.
    m_currency = new CurrencyFilterBox(m_state->filterCurrency().value());
    m_currency->setObjectName(QStringLiteral("currencyFilter"));
    connect(m_currency, &CurrencyFilterBox::codeChosen, this,
            [this](const QString &code) { m_state->filterCurrency().set(code); });
    row->addWidget(m_currency);
    return bar;
}

// `grid` is an out-parameter, so the caller's member points at the new grid. The day callback asks
// the state on each paint, so refresh only needs to repaint the grid.
BaseSummaryCard *EmployeeAccountSummary::buildCalendar(MonthGrid *&grid, bool payments)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 16);
    grid = new MonthGrid(
        MonthGrid::Mode::calendar,
        [this, payments](const QDate &day) {
            return dayLook(payments ? m_state->hasPayment(day) : m_state->hasTallet(day), payments);
        },
        content);
    grid->setObjectName(payments ? QStringLiteral("paymentCalendar") : QStringLiteral("workCalendar"));
    // Taps on days without a record do nothing.
    connect(grid, &MonthGrid::dayTapped, this, [this, payments](const QDate &day) {
        const std::shared_ptr<LedgerModel> record =
            payments ? m_state->hasPayment(day) : m_state->hasTallet(day);
        if (record)
            showLedgerDetailsDialog(*record, m_state->employee());
    });
    column->addWidget(grid, 0, Qt::AlignHCenter);
    return new BaseSummaryCard(content, Glyph::CalendarMonth, {});
}

void EmployeeAccountSummary::refresh()
{
    const EmployeeAccountSummaryState &state = *m_state;
    m_busy->setSubmitting(state.isLoading());
    const QString currency = m_state->filterCurrency().value();
    m_currency->setCode(currency);
    // The opening balance passes through BalanceSign for the employee kind before display; the
    // other figures are shown as computed.
    m_finance->setFigures({currency, state.monthBalance(), state.earnings(), state.payments(),
                           BalanceSign::shown(BalanceKind::Employee, state.openingBalance()),
                           state.normalHours(), state.overtimeHours()});
    // The figures show as awaiting the service until the month has loaded.
    m_finance->setAwaitingService(!state.isLoaded());
    // A month whose load failed shows no calendar: its days would read as days without work.
    for (BaseSummaryCard *calendar : {m_workCard, m_paymentCard})
        calendar->setAwaitingService(state.loader().awaitsService(), AwaitingServiceNote::Awaited::records);
    const QDate month = state.loader().monthStart().date();
    for (MonthGrid *grid : {m_workGrid, m_paymentGrid}) {
        // The month is changed only when it is known and differs from the grid's, so an unloaded
        // month leaves the grids where they are.
        if (month.isValid() && grid->month() != month)
            grid->setMonth(month);
        grid->refresh();
    }
}

void EmployeeAccountSummary::retranslate()
{
    const AppLocale l;
    m_finance->retranslate();
    // Both card titles are looked up again in the current language.
    m_workCard->setTitle(l.getLang(QStringLiteral("Çalışma Takvimi"), QStringLiteral("L616")));
    m_paymentCard->setTitle(l.getLang(QStringLiteral("Ödeme Takvimi"), QStringLiteral("L627")));
    m_workGrid->update();
    m_paymentGrid->update();
}

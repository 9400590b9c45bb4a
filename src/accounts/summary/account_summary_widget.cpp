/*
 * Shows a header row (month line and currency box) above a scrolling column of the three cards.
 * All figures are recomputed from the shared ledger list when the currency, the month's load
 * state, the list, the language or the theme changes. Each of these changes only schedules a
 * refresh, so several changes in one event-loop pass lead to a single recompute. The month line
 * passes chosen dates to the state, and the currency box only sets the state's currency value.
 */
#include "accounts/summary/account_summary_widget.h"

#include "accounts/account_month_state.h"
#include "accounts/currency_filter_box.h"
#include "accounts/summary/account_summary_cards.h"
#include "accounts/summary/account_summary_sums.h"
#include "server/month_loader.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The header row with its faint bottom border.
class SummaryHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor border = palette().color(QPalette::Mid);
        // An alpha of 25 out of 255 makes the 1 px line along the bottom edge a faint version of
        // the palette's Mid colour.
        border.setAlpha(25);
        painter.fillRect(QRect(0, height() - 1, width(), 1), border);
    }
};

} // namespace

AccountSummaryWidget::AccountSummaryWidget(RecordObservable<AccountModel> &account,
                                           RecordList<LedgerModel> &ledgers, QWidget *parent)
    : QWidget(parent),
      m_state(std::make_unique<AccountMonthState>(AccountMonthState::Kind::Summary, account, ledgers))
{
    auto *header = new SummaryHeader(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    m_month = new CustomDateTimeLine([this](const QDateTime &date) { m_state->setMonth(date); },
                                     m_state->initialDate(), header);
    m_currency = new CurrencyFilterBox(m_state->currency().value(), header);
    row->addWidget(m_month, 1);
    row->addWidget(m_currency);

    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    m_balance = new AccountSummary::BalanceCard(cards);
    m_income = new AccountSummary::IncomeSummaryCard(cards);
    m_expense = new AccountSummary::ExpenseSummaryCard(cards);
    column->addWidget(m_balance);
    column->addWidget(m_income);
    column->addWidget(m_expense);
    column->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(cards);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(scroll, 1);

    connect(m_currency, &CurrencyFilterBox::codeChosen, this,
            [this](const QString &code) { m_state->currency().set(code); });
    // The notifiers below only queue a refresh. The direct refresh call at the end fills the cards
    // before showInitialMonth is called.
    const auto later = [this] { scheduleRefresh(); };
    m_state->currency().listen(this, later);
    m_state->loader().isLoaded().listen(this, later);
    ledgers.listen(this, later);
    lang().listen(this, later);
    connect(&Theme::instance(), &Theme::changed, this, later);
    refresh();
    m_state->showInitialMonth();
}

AccountSummaryWidget::~AccountSummaryWidget() = default;

void AccountSummaryWidget::scheduleRefresh()
{
    // A refresh that is already queued reads the newest values when it runs, so further requests
    // are dropped until then. refresh clears the flag first.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // A zero-delay single shot runs once control is back in the event loop. With this as its
    // context, it does not run after the widget is destroyed.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void AccountSummaryWidget::refresh()
{
    m_refreshPending = false;
    const QString currency = m_state->currency().value();
    const AccountSummarySums sums =
        AccountSummarySums::of(m_state->ledgers().value(), m_state->accountId(), currency);
    m_balance->setAmounts(sums.total(), currency, sums.incomes, sums.expenses);
    // Both totals are the sums of their parts. They equal sums.incomes and sums.expenses, because
    // every counted value lands in exactly one part.
    m_income->setAmounts(sums.projectIncomes, sums.otherIncomes, sums.projectIncomes + sums.otherIncomes,
                         currency);
    m_expense->setAmounts(
        sums.personnelExpenses, sums.contractorExpenses, sums.projectExpenses, sums.otherExpenses,
        sums.personnelExpenses + sums.contractorExpenses + sums.projectExpenses + sums.otherExpenses,
        currency);
    // Sums of a month that has not been loaded (the service away, its answer not come yet) are
    // awaited, not shown as 0.
    const bool awaiting = !m_state->loader().isLoaded().value();
    for (BaseSummaryCard *card : std::initializer_list<BaseSummaryCard *>{m_balance, m_income, m_expense})
        card->setAwaitingService(awaiting);
}

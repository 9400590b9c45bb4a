#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class AccountMonthState;
class CurrencyFilterBox;
class CustomDateTimeLine;
namespace AccountSummary {
class BalanceCard;
class ExpenseSummaryCard;
class IncomeSummaryCard;
} // namespace AccountSummary

// The "Özet" page of the account page: for one month and one currency what came in, what went out
// and the difference, with the incomes split by where they came from and the expenses by where they
// went. A month loads into the page's shared list (the transactions page shows that month too);
// the currency only filters. Until the month's load has been answered the cards show that their
// figures are awaited from the service.
class AccountSummaryWidget : public QWidget
{
    Q_OBJECT
public:
    AccountSummaryWidget(RecordObservable<AccountModel> &account, RecordList<LedgerModel> &ledgers,
                         QWidget *parent = nullptr);
    ~AccountSummaryWidget() override;

    AccountMonthState &state() const { return *m_state; }
    CustomDateTimeLine *monthSelector() const { return m_month; }
    CurrencyFilterBox *currencyBox() const { return m_currency; }
    AccountSummary::BalanceCard *balanceCard() const { return m_balance; }
    AccountSummary::IncomeSummaryCard *incomeCard() const { return m_income; }
    AccountSummary::ExpenseSummaryCard *expenseCard() const { return m_expense; }

    // Computes every figure now.
    void refresh();

private:
    void scheduleRefresh();

    std::unique_ptr<AccountMonthState> m_state;
    CustomDateTimeLine *m_month;
    CurrencyFilterBox *m_currency;
    AccountSummary::BalanceCard *m_balance;
    AccountSummary::IncomeSummaryCard *m_income;
    AccountSummary::ExpenseSummaryCard *m_expense;
    bool m_refreshPending = false;
};

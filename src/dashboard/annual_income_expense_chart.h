#pragma once

#include <QWidget>

class AccountPicker;
class AnnualIncomeExpenseChartState;
class CurrencyCodePicker;
class IncomeExpensePieView;
class RecentListArea;
class YearNavigator;

// The dashboard card "Yıllık Kasa Grafiği": where one account's money went in one year and in one
// currency, and where it came from, as a pie of six sums, with pickers for the account, the
// currency and the year. It loads when it is made and at every choice, and reloads 600 ms after the
// last of a burst of pushed ledger records.
class AnnualIncomeExpenseChart : public QWidget
{
    Q_OBJECT
public:
    explicit AnnualIncomeExpenseChart(QWidget *parent = nullptr);

    AnnualIncomeExpenseChartState &state() const { return *m_state; }
    YearNavigator *yearNavigator() const { return m_navigator; }
    AccountPicker *accountPicker() const { return m_accounts; }
    CurrencyCodePicker *currencyPicker() const { return m_currency; }
    IncomeExpensePieView *chartView() const { return m_chart; }
    RecentListArea *chartArea() const { return m_area; }

private:
    AnnualIncomeExpenseChartState *m_state;
    YearNavigator *m_navigator;
    AccountPicker *m_accounts;
    CurrencyCodePicker *m_currency;
    IncomeExpensePieView *m_chart;
    RecentListArea *m_area;
};

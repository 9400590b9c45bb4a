#pragma once

#include <QObject>

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every record type through its JSON form (test_records.cpp).
    void defaults_data();
    void defaults();
    void wrongType_data();
    void wrongType();
    void roundTrip_data();
    void roundTrip();
    void readBack_data();
    void readBack();

    // Currency amounts and the currency table (test_currency.cpp).
    void currencyValue_data();
    void currencyValue();
    void setCurrencyValue_data();
    void setCurrencyValue();
    void currencySymbol_data();
    void currencySymbol();
    void currencyOrders();
    void partlySetAmounts();

    // Exact money, sums per currency, the signs of balances and typed amounts (test_money.cpp).
    void moneyFromText_data();
    void moneyFromText();
    void moneyFromDouble_data();
    void moneyFromDouble();
    void moneyRounding_data();
    void moneyRounding();
    void moneyArithmetic();
    void currencySums();
    void balanceSigns_data();
    void balanceSigns();
    void readAmount_data();
    void readAmount();
    void amountMarksFollowTheLanguage_data();
    void amountMarksFollowTheLanguage();

    // Fixed tables and the work item's amount (test_fixed_tables.cpp).
    void expenseCategories();
    void expenseCategoryName_data();
    void expenseCategoryName();
    void unitLabel_data();
    void unitLabel();
    void taskAmount_data();
    void taskAmount();
};

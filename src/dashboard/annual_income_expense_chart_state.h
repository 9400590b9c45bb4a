#pragma once

#include "dashboard/year_ledger_state.h"
#include "records/money.h"

#include <QColor>
#include <QHash>
#include <QList>

#include <array>

// One slice of the yearly income and expense chart: its label in the current language and its sum.
struct PieData
{
    QString category;
    Money amount;
};

// The state of the yearly income and expense chart: the year's records of one account, summed in
// one currency (a record without currency counts as "TRY") into two kinds of income and four kinds
// of expense. The records are loaded in every currency, so choosing a currency needs no load.
class AnnualIncomeExpenseChartState : public YearLedgerState
{
    Q_OBJECT
public:
    static const QString kQuery;

    // The six categories in display order.
    enum Category {
        otherIncome,
        otherExpense,
        projectIncome,
        employeeExpense,
        contractorExpense,
        projectExpense
    };
    static constexpr int kCategoryCount = 6;
    using Sums = std::array<Money, kCategoryCount>;

    explicit AnnualIncomeExpenseChartState(QObject *parent = nullptr);

    // The "_id" of the chosen account; spelt as the query variable it fills.
    Observable<QString> acoount{QStringLiteral("accounts/main")};
    // The code of the chosen currency; spelt as its query variable.
    Observable<QString> currenc{QStringLiteral("TRY")};

    // Changes the account and loads again.
    void selectAccount(const QString &accountId);
    // Changes the currency the loaded records are summed in.
    void selectCurrency(const QString &code);

    // The six slices of the current entries, in display order; none is left out.
    QList<PieData> getIncomeExpenseData() const;

    // What each record of `entries` in `currency` adds for `account`: a record into the account is
    // income (from a project, or other), else a record out of it is an expense by the kind of its
    // target; others add nothing. Exact sums.
    static Sums incomeExpenseSums(const QList<std::shared_ptr<LedgerModel>> &entries, const QString &account,
                                  const QString &currency);
    // The label of a category in the current language, and its slice colour.
    static QString categoryLabel(int category);
    static QColor categoryColour(int category);

protected:
    QJsonObject choiceVars() const override;
    bool takes(const LedgerModel &record) const override;
    void entriesReset() override;
    void entriesChanged(const Records &left, const Records &joined) override;

private:
    // What one record adds (`sign` 1) or takes (-1) in `currency` for `account`.
    static void count(Sums &sums, const LedgerModel &entry, const QString &account, const QString &currency,
                      int sign);

    // The sums of the entries in each currency asked for so far, kept by what each push changes.
    mutable QHash<QString, Sums> m_sums;
};

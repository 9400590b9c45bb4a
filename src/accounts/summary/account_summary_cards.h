#pragma once

#include "records/money.h"
#include "shell/controls/base_summary_card.h"

#include <QList>

class LabelledAmount;
class QLabel;
class QVBoxLayout;

// The account summary's cards. The project page has cards named `BalanceCard` and
// `ExpenseSummaryCard` of its own; these are the account's, hence the namespace.
namespace AccountSummary {

// A card with a wallet icon, a centred headline amount and rows of two labelled amounts spaced
// around the width.
class FiguresCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    FiguresCard(int rows, QWidget *parent = nullptr);

    QLabel *headline() const { return m_headline; }
    // The figures in reading order: row by row, left then right.
    const QList<LabelledAmount *> &figures() const { return m_figures; }

protected:
    void setFigures(const QString &title, Money headline, const QList<std::pair<QString, Money>> &figures,
                    const QString &currency);

private:
    QLabel *m_headline;
    QList<LabelledAmount *> m_figures;
};

// "Toplam": incomes less expenses, over "Gelirler" and "Giderler".
class BalanceCard : public FiguresCard
{
    Q_OBJECT
public:
    explicit BalanceCard(QWidget *parent = nullptr);
    void setAmounts(Money total, const QString &currency, Money incomes, Money expenses);
};

// "Gelirler": the incomes from projects and all others.
class IncomeSummaryCard : public FiguresCard
{
    Q_OBJECT
public:
    explicit IncomeSummaryCard(QWidget *parent = nullptr);
    void setAmounts(Money projectIncomes, Money otherIncomes, Money total, const QString &currency);
};

// "Giderler": the expenses to employees, contractors, projects and all others.
class ExpenseSummaryCard : public FiguresCard
{
    Q_OBJECT
public:
    explicit ExpenseSummaryCard(QWidget *parent = nullptr);
    void setAmounts(Money personnel, Money contractor, Money project, Money other, Money total,
                    const QString &currency);
};

} // namespace AccountSummary

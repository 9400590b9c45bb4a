#pragma once

#include "records/money.h"
#include "shell/controls/base_summary_card.h"

class QLabel;

// The finance card of an employee's month: the month balance ("Hakediş"), the weighted normal and
// overtime hours, and the month's earnings, payments and the balance carried over from before.
// Shows what it is given; the texts follow the language with `retranslate`.
class EmployeeFinanceCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    struct Figures
    {
        QString currency;
        Money monthBalance;
        Money earnings;
        Money payments;
        Money carriedOver; // as shown: what was earned and not yet paid before the month
        double normalHours = 0;
        double overtimeHours = 0;
    };

    explicit EmployeeFinanceCard(QWidget *parent = nullptr);

    void setFigures(const Figures &figures);
    void retranslate();

    QLabel *balanceAmount() const { return m_balance; }
    QLabel *normalHoursLabel() const { return m_normal; }
    QLabel *overtimeHoursLabel() const { return m_overtime; }
    QLabel *earningsAmount() const { return m_earnings; }
    QLabel *paymentsAmount() const { return m_payments; }
    QLabel *carriedOverAmount() const { return m_carriedOver; }

    // Green for 0 or more, red below, both at 80 %.
    static QColor balanceColour(Money amount);
    // The amount with two decimals and the currency's symbol: "₺1,250.00".
    static QString money(Money amount, const QString &currency);

private:
    QWidget *buildBalanceBox();
    QWidget *buildHoursBox();
    QWidget *buildItem(const QString &name, const QColor &colour, char32_t icon, QLabel *&title,
                       QLabel *&amount);

    QLabel *m_balanceTitle = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_hoursTitle = nullptr;
    QLabel *m_normalTitle = nullptr;
    QLabel *m_normal = nullptr;
    QLabel *m_overtimeTitle = nullptr;
    QLabel *m_overtime = nullptr;
    QLabel *m_earningsTitle = nullptr;
    QLabel *m_earnings = nullptr;
    QLabel *m_paymentsTitle = nullptr;
    QLabel *m_payments = nullptr;
    QLabel *m_carriedOverTitle = nullptr;
    QLabel *m_carriedOver = nullptr;
};

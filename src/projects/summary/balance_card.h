#pragma once

#include "records/currency_sums.h"
#include "shell/controls/base_summary_card.h"

class LabelledAmount;
class QLabel;

// "Bakiye": what the project's work items are worth less what the project has paid, over the two
// figures. Negative when the project paid more than its work is worth.
class BalanceCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    explicit BalanceCard(QWidget *parent = nullptr);

    // What the work items are worth (in the project's currency) less the payments received, per
    // currency: the project's currency first.
    void setAmounts(Money jobAmount, const CurrencySums &paid, const QString &currency);

    QLabel *headline() const { return m_headline; }
    LabelledAmount *jobAmount() const { return m_job; }
    LabelledAmount *paidAmount() const { return m_paid; }

private:
    QLabel *m_headline;
    LabelledAmount *m_job;
    LabelledAmount *m_paid;
};

/*
 * Builds the balance summary card: a headline balance over the job amount on the left and the
 * payments received on the right. The constructor sets no texts; setAmounts fills them all.
 */
#include "projects/summary/balance_card.h"

#include "shell/controls/summary_parts.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BalanceCard::BalanceCard(QWidget *parent)
    : BaseSummaryCard(new QWidget, Glyph::AccountBalanceWallet, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_headline = summaryHeadline(column, child());
    auto *row = new QHBoxLayout;
    m_job = new LabelledAmount(child());
    m_paid = new LabelledAmount(child());
    m_paid->label()->setAlignment(Qt::AlignRight);
    m_paid->amount()->setAlignment(Qt::AlignRight);
    row->addWidget(m_job);
    row->addStretch(1);
    row->addWidget(m_paid);
    column->addLayout(row);
}

void BalanceCard::setAmounts(Money jobAmount, const CurrencySums &paid, const QString &currency)
{
    const AppLocale locale;
    setTitle(locale.getLang(QStringLiteral("Bakiye"), QStringLiteral("L46")));
    // The balance starts with the job amount in the project's currency and subtracts each paid
    // currency under its own code. For example, a job of 1000 TRY with 400 TRY and 50 USD paid
    // gives 600 TRY and -50 USD.
    CurrencySums balance;
    balance.add(currency, jobAmount);
    for (const auto &[code, amount] : paid.lines(currency))
        balance.add(code, -amount);
    m_headline->setText(summaryMoneyLines(balance, currency));
    setTextColour(m_headline, Theme::scheme().primary);
    m_job->setTexts(locale.getLang(QStringLiteral("İşin Tutarı"), QStringLiteral("L251")),
                    summaryMoney(jobAmount, currency));
    m_paid->setTexts(locale.getLang(QStringLiteral("Alınan Ödeme"), QStringLiteral("L27")),
                     summaryMoneyLines(paid, currency));
}

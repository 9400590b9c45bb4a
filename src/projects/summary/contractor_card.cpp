#include "projects/summary/contractor_card.h"

#include "reports/project_summary_sums.h"
#include "shell/controls/summary_parts.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds the contractor summary card: a headline with the links' balance, then the total and paid
// amounts spread across a row by three stretches, and a faded count of links below. setLinks fills
// every text from one ProjectSummarySums::contractorTotals result.
ContractorCard::ContractorCard(QWidget *parent) : BaseSummaryCard(new QWidget, Glyph::Business, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_headline = summaryHeadline(column, child());
    auto *row = new QHBoxLayout;
    m_total = new LabelledAmount(child());
    m_paid = new LabelledAmount(child());
    row->addStretch(1);
    row->addWidget(m_total);
    row->addStretch(1);
    row->addWidget(m_paid);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(24);
    m_count = new QLabel(child());
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(TextStyle::bodySmall());
    // The effect is parented to the label and fades the count to 70% opacity, so it reads as
    // secondary to the amounts.
    auto *faint = new QGraphicsOpacityEffect(m_count);
    faint->setOpacity(0.7);
    m_count->setGraphicsEffect(faint);
    column->addWidget(m_count);
}

void ContractorCard::setLinks(const QList<std::shared_ptr<ProjectContractorsModel>> &links,
                              const QString &currency)
{
    const AppLocale locale;
    setTitle(locale.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597")));
    // All three figures come from the same totals value, so the headline, the total and the paid
    // amount describe the same set of links.
    const ProjectSummarySums::ContractorTotals totals = ProjectSummarySums::contractorTotals(links);
    m_headline->setText(summaryMoneyLines(totals.balance, currency));
    setTextColour(m_headline, Theme::scheme().primary);
    m_total->setTexts(locale.getLang(QStringLiteral("Toplam Tutar"), QStringLiteral("L518")),
                      summaryMoneyLines(totals.total(), currency));
    m_paid->setTexts(locale.getLang(QStringLiteral("Ödenen Tutar"), QStringLiteral("L629")),
                     summaryMoneyLines(totals.paid, currency));
    // The count is links.size(), so an empty list still shows a count.
    m_count->setText(Formating().contractorCount(links.size()));
}

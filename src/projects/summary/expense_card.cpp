/*
 * Builds the expense summary card: a headline of totals per currency, then either the no-data card
 * or a details block with the bar chart above one row per expense category. setExpenses groups the
 * entries through ProjectSummarySums, charts only the project currency's categories, and rebuilds
 * the rows on each call. buildRow makes each row's badge, name, share and amount.
 */
#include "projects/summary/expense_card.h"

#include "projects/summary/expense_bar_chart.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/controls/summary_parts.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kBadgeIcon = 20;
constexpr int kBadge = 36;

} // namespace

ExpenseSummaryCard::ExpenseSummaryCard(QWidget *parent)
    : BaseSummaryCard(new QWidget, Glyph::Receipt, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_headline = summaryHeadline(column, child());
    m_noData = new NoData(child());
    m_noData->setMinimumHeight(160);
    column->addWidget(m_noData);

    // m_details holds the chart and the rows, so they hide together when there are no categories.
    m_details = new QWidget(child());
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    m_chart = new ExpenseBarChart(m_details);
    details->addWidget(m_chart);
    details->addSpacing(16);
    // The rows have their own layout, so setExpenses can replace them without touching the chart.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    details->addLayout(m_rowsLayout);
    column->addWidget(m_details);
}

void ExpenseSummaryCard::setExpenses(const ProjectSummarySums::Entries &expenses, const QString &currency)
{
    setTitle(AppLocale().getLang(QStringLiteral("Masraf Özeti"), QStringLiteral("L306")));
    // totals holds one sum per currency, and each row's share is measured against its own
    // currency's sum.
    const CurrencySums totals = ProjectSummarySums::totalValue(expenses);
    m_headline->setText(summaryMoneyLines(totals, currency));
    setTextColour(m_headline, Theme::scheme().primary);

    const QList<ProjectSummarySums::ExpenseInfo> categories =
        ProjectSummarySums::expensesByTag(expenses, currency);
    m_noData->setVisible(categories.isEmpty());
    m_details->setVisible(!categories.isEmpty());
    // Bars of one currency only: heights in two currencies cannot be compared.
    QList<ProjectSummarySums::ExpenseInfo> charted;
    for (const ProjectSummarySums::ExpenseInfo &info : categories) {
        if (info.currency == currency)
            charted.append(info);
    }
    m_chart->setCategories(charted);
    // Old rows are deleted before the new ones are added, so repeated calls do not stack rows.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const ProjectSummarySums::ExpenseInfo &info : categories) {
        // For example, a 250 USD category is compared with the USD total, not with the total in
        // the project's currency.
        QWidget *row = buildRow(info, totals.of(info.currency));
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

QWidget *ExpenseSummaryCard::buildRow(const ProjectSummarySums::ExpenseInfo &info, Money total)
{
    const QColor colour = QColor::fromRgba(info.category.color);
    auto *row = new QWidget(m_details);
    // The row is named after the category's value and its labels are named "name", "share" and
    // "amount", so a row and its texts can be found by object name.
    row->setObjectName(info.category.value);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    auto *badge = new QLabel(row);
    badge->setFixedSize(kBadge, kBadge);
    badge->setAlignment(Qt::AlignCenter);
    // A radius of half the badge size makes the 36-pixel badge a circle behind the white 20-pixel
    // icon.
    badge->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: %2px;").arg(colour.name()).arg(kBadge / 2));
    badge->setPixmap(
        MaterialIcons::icon(info.category.icon, Qt::white, kBadgeIcon).pixmap(kBadgeIcon, kBadgeIcon));
    line->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The category name goes through AppLocale with its Turkish text and key, the same way as the
    // card's fixed titles.
    auto *name = new QLabel(AppLocale().getLang(info.category.name.turkish, info.category.name.key), row);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(TextStyle::bodyMedium());
    auto *share = new QLabel(ProjectSummarySums::shareText(info.amount, total), row);
    share->setObjectName(QStringLiteral("share"));
    share->setTextFormat(Qt::PlainText);
    share->setFont(TextStyle::bodySmall());
    setTextColour(share, colour);
    texts->addWidget(name);
    texts->addWidget(share);
    // Stretch 1 gives the name and share all the spare width, which keeps the amount at the right
    // edge.
    line->addLayout(texts, 1);

    auto *amount = new QLabel(summaryMoney(info.amount, info.currency), row);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setTextFormat(Qt::PlainText);
    amount->setFont(TextStyle::make(14, QFont::Bold));
    line->addWidget(amount);
    return row;
}

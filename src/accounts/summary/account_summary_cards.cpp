/*
 * Builds the account summary cards and fills them. FiguresCard puts a headline label and rows of
 * LabelledAmount pairs on child(). Each subclass's setAmounts picks its localized title and labels
 * and passes the amounts to setFigures in reading order. The subclasses differ only in their row
 * count and in which amount goes to which slot.
 */
#include "accounts/summary/account_summary_cards.h"

#include "shell/controls/summary_parts.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace AccountSummary {

FiguresCard::FiguresCard(int rows, QWidget *parent)
    : BaseSummaryCard(new QWidget, Glyph::AccountBalanceWallet, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_headline = summaryHeadline(column, child());
    m_headline->setAlignment(Qt::AlignCenter);
    // Each row is stretch, figure, stretch, figure, stretch, so two figures share the width
    // evenly. Rows after the first are 24 px apart. With rows = 2, m_figures holds four figures in
    // this order: row 0 left, row 0 right, row 1 left, row 1 right.
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            column->addSpacing(24);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        for (int side = 0; side < 2; ++side) {
            auto *figure = new LabelledAmount(child());
            figure->label()->setAlignment(Qt::AlignCenter);
            figure->amount()->setAlignment(Qt::AlignCenter);
            m_figures.append(figure);
            row->addWidget(figure);
            row->addStretch(1);
        }
        column->addLayout(row);
    }
}

void FiguresCard::setFigures(const QString &title, Money headline,
                             const QList<std::pair<QString, Money>> &figures, const QString &currency)
{
    setTitle(title);
    m_headline->setText(summaryMoney(headline, currency));
    setTextColour(m_headline, Theme::scheme().primary);
    // Pairs are matched to slots by index, and the loop stops at the shorter list. Extra pairs are
    // ignored, and any unfilled slot keeps its earlier texts.
    for (qsizetype i = 0; i < figures.size() && i < m_figures.size(); ++i)
        m_figures[i]->setTexts(figures[i].first, summaryMoney(figures[i].second, currency));
}

BalanceCard::BalanceCard(QWidget *parent) : FiguresCard(1, parent) {}

void BalanceCard::setAmounts(Money total, const QString &currency, Money incomes, Money expenses)
{
    const AppLocale l;
    setFigures(l.getLang(QStringLiteral("Toplam"), QStringLiteral("L512")), total,
               {{l.getLang(QStringLiteral("Gelirler"), QStringLiteral("L174")), incomes},
                {l.getLang(QStringLiteral("Giderler"), QStringLiteral("L189")), expenses}},
               currency);
}

IncomeSummaryCard::IncomeSummaryCard(QWidget *parent) : FiguresCard(1, parent) {}

void IncomeSummaryCard::setAmounts(Money projectIncomes, Money otherIncomes, Money total,
                                   const QString &currency)
{
    const AppLocale l;
    setFigures(l.getLang(QStringLiteral("Gelirler"), QStringLiteral("L174")), total,
               {{l.getLang(QStringLiteral("Proje Gelirleri"), QStringLiteral("L398")), projectIncomes},
                {l.getLang(QStringLiteral("Diğer Gelirler"), QStringLiteral("L110")), otherIncomes}},
               currency);
}

ExpenseSummaryCard::ExpenseSummaryCard(QWidget *parent) : FiguresCard(2, parent) {}

void ExpenseSummaryCard::setAmounts(Money personnel, Money contractor, Money project, Money other,
                                    Money total, const QString &currency)
{
    const AppLocale l;
    // The list order decides placement: personnel and contractor fill the first row, project and
    // other fill the second.
    setFigures(l.getLang(QStringLiteral("Giderler"), QStringLiteral("L189")), total,
               {{l.getLang(QStringLiteral("Personel Giderleri"), QStringLiteral("L368")), personnel},
                {l.getLang(QStringLiteral("Yüklenici Giderleri"), QStringLiteral("L594")), contractor},
                {l.getLang(QStringLiteral("Proje Masraf Giderleri"), QStringLiteral("L400")), project},
                {l.getLang(QStringLiteral("Diğer Giderler"), QStringLiteral("L112")), other}},
               currency);
}

} // namespace AccountSummary

/*
 * Builds the right-aligned totals grid of the proposal form and keeps it in step with a shared
 * ProposalFormState. Typed tax rates go to the state, and the state's totalsChanged signal redraws
 * the three amount labels. Texts come from AppLocale in retranslate, which also calls refresh, so
 * the amounts are filled right after construction. The grand total's colour follows the theme.
 */
#include "projects/proposal_totals_section.h"

#include "projects/proposal_form_state.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ProposalTotalsSection::ProposalTotalsSection(ProposalFormState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_taxTitle(new QLabel(this)), m_tax(new QLineEdit(this)),
      m_subtotalTitle(new QLabel(this)), m_subtotal(new QLabel(this)), m_taxAmountTitle(new QLabel(this)),
      m_taxAmount(new QLabel(this)), m_grandTotalTitle(new QLabel(this)), m_grandTotal(new QLabel(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Column 0 takes all the spare width, which pushes the titles and amounts into the two
    // right-hand columns.
    grid->setColumnStretch(0, 1);
    // Runs before any other QLabel is made in this widget, so it reaches the seven member labels
    // from the initializer list; the "%" label sets its own format below.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    m_tax->setFixedWidth(120);
    m_tax->setMinimumHeight(36);
    m_tax->setAlignment(Qt::AlignRight);
    m_tax->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *percent = new QLabel(QStringLiteral("%"), m_tax);
    percent->setTextFormat(Qt::PlainText);
    // The "%" label is a child placed inside the edit's right end. The 18-pixel right text margin
    // keeps typed digits clear of it, and its span of x 102 to 116 within the 120-pixel width
    // leaves 4 pixels to the edge.
    m_tax->setTextMargins(0, 0, 18, 0);
    percent->setGeometry(120 - 18, 0, 14, 36);
    // A draft with no tax rate shows 20 here, but this text reaches the state only once the user
    // edits it.
    m_tax->setText(state.draft().taxRate ? Formating().plain(*state.draft().taxRate) : QStringLiteral("20"));

    grid->addWidget(m_taxTitle, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_tax, 0, 2, Qt::AlignRight);
    // Row 1 stays empty and serves as an 8-pixel gap between the tax input and the amounts.
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(m_subtotalTitle, 2, 1);
    grid->addWidget(m_subtotal, 2, 2, Qt::AlignRight);
    grid->addWidget(m_taxAmountTitle, 3, 1);
    grid->addWidget(m_taxAmount, 3, 2, Qt::AlignRight);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    grid->addWidget(divider, 4, 1, 1, 2);
    grid->addWidget(m_grandTotalTitle, 5, 1);
    grid->addWidget(m_grandTotal, 5, 2, Qt::AlignRight);
    for (QLabel *amount : {m_subtotal, m_taxAmount, m_subtotalTitle, m_taxAmountTitle})
        amount->setFont(TextStyle::make(15, QFont::DemiBold));
    m_grandTotalTitle->setFont(TextStyle::make(18, QFont::Bold));
    m_grandTotal->setFont(TextStyle::make(20, QFont::Bold));

    // Qt emits textEdited, unlike textChanged, only for user input, so the setText above does not
    // write to the state.
    connect(m_tax, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setTaxText(text); });
    connect(&m_state, &ProposalFormState::totalsChanged, this, &ProposalTotalsSection::refresh);
    connect(&Theme::instance(), &Theme::changed, this, &ProposalTotalsSection::applyColours);
    applyColours();
    retranslate();
}

void ProposalTotalsSection::refresh()
{
    const Formating format;
    const ProposalModel &draft = m_state.draft();
    // An absent amount shows as 0 in the form's currency.
    const auto show = [&](QLabel *label, const std::optional<double> &amount) {
        label->setText(format.currency(format.plain(amount.value_or(0.0)), m_state.currency()));
    };
    show(m_subtotal, draft.totalAmount);
    show(m_taxAmount, draft.totalTaxAmount);
    show(m_grandTotal, draft.grandTotal);
}

void ProposalTotalsSection::retranslate()
{
    const AppLocale locale;
    m_taxTitle->setText(locale.getLang(QStringLiteral("KDV %"), QStringLiteral("L273")));
    m_tax->setAccessibleName(m_taxTitle->text());
    m_subtotalTitle->setText(locale.getLang(QStringLiteral("Ara Toplam"), QStringLiteral("L38")));
    m_taxAmountTitle->setText(locale.getLang(QStringLiteral("KDV"), QStringLiteral("L272")));
    m_grandTotalTitle->setText(locale.getLang(QStringLiteral("Genel Toplam"), QStringLiteral("L179")));
    refresh();
}

void ProposalTotalsSection::applyColours()
{
    m_grandTotal->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().primary.name()));
}

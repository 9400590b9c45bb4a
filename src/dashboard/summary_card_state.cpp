#include "dashboard/summary_card_state.h"

#include "dashboard/summary_kind.h"

#include <QTimer>

SummaryCardState::SummaryCardState(const SummaryKind &kind, QObject *parent) : QObject(parent), m_kind(kind)
{
    m_kind.listen(this, [this] { onListChanged(); });
    calculateStatistics();
}

void SummaryCardState::selectCurrency(const QString &code)
{
    currency.set(code);
    calculateStatistics();
}

void SummaryCardState::calculateStatistics()
{
    figures.set(m_kind.figures(currency.value()));
}

void SummaryCardState::onListChanged()
{
    calculateStatistics();
    // Every change starts the rings' wait again, also while the highlight is still on.
    showRipple.setAgain(true);
    QTimer::singleShot(kHighlightMs, this, [this] { showRipple.set(false); });
}

#pragma once

#include "dashboard/summary_figures.h"
#include "utils/observable.h"

#include <QObject>

struct SummaryKind;

// The state of one summary card: its currency, its figures and the highlight of the rings. Each
// change of the card's list recalculates and sets the highlight, which each change clears again
// 500 ms later (so the first pending reset ends it); a currency choice recalculates without it.
class SummaryCardState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 500;

    explicit SummaryCardState(const SummaryKind &kind, QObject *parent = nullptr);

    Observable<QString> currency{QStringLiteral("TRY")};
    Observable<SummaryFigures> figures;
    Observable<bool> showRipple{false};

    void selectCurrency(const QString &code);
    void calculateStatistics();

private:
    void onListChanged();

    const SummaryKind &m_kind;
};

#pragma once

#include "records/currency_rates.h"

#include <QWidget>

#include <optional>

class FlowLayout;
class QLabel;

// The coloured chips of a balance's non-zero amounts (TRY, AZN, PLN, USD, EUR), centred and
// wrapping: green above zero, red otherwise. With `invert` the amounts are shown negated, as the
// employee screens show an employee's balance. No balance, or only zeros, shows an italic "...".
class BalanceDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    BalanceDisplayWidget(const std::optional<CurrencyRates> &balance, bool invert, QWidget *parent = nullptr);

    void setBalance(const std::optional<CurrencyRates> &balance);

    // The chips shown now, in order, and the "..." shown when there are none.
    const QList<QLabel *> &chips() const { return m_chips; }
    QLabel *emptyLabel() const { return m_empty; }
    // True when a chip is drawn green.
    static bool isPositiveChip(const QLabel *chip);

private:
    void rebuild();

    std::optional<CurrencyRates> m_balance;
    bool m_invert;
    QLabel *m_empty;
    QWidget *m_chipArea;
    FlowLayout *m_flow;
    QList<QLabel *> m_chips;
};

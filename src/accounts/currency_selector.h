#pragma once

#include "records/currency_rates.h"

#include <QWidget>

#include <functional>
#include <optional>

class FlowLayout;
class QLabel;
class QPushButton;

// The hourly-rate chooser of the timesheet forms: one chip per currency in which the rates are
// above zero, in display order, labelled with the code and the formatted rate. Choosing a chip
// that is not selected reports its code; the owner stores it and calls `setSelected`.
class CurrencySelector : public QWidget
{
    Q_OBJECT
public:
    CurrencySelector(const QString &selected, const std::optional<CurrencyRates> &rates,
                     std::function<void(const QString &code)> onChanged, QWidget *parent = nullptr);

    void setSelected(const QString &code);
    void setRates(const std::optional<CurrencyRates> &rates);

    // The chips shown now, in order, and the line shown when there are none.
    const QList<QPushButton *> &chips() const { return m_chips; }
    QLabel *emptyLabel() const { return m_empty; }

private:
    void rebuildChips();
    void paintChips();
    void retranslate();

    QString m_selected;
    std::optional<CurrencyRates> m_rates;
    std::function<void(const QString &)> m_onChanged;
    QLabel *m_heading;
    QLabel *m_empty;
    QWidget *m_chipArea;
    FlowLayout *m_flow;
    QList<QPushButton *> m_chips;
};

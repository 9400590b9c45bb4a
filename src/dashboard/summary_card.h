#pragma once

#include <QPixmap>
#include <QWidget>

class CurrencyCodePicker;
class QLabel;
class Ripple;
class SummaryCardState;
class SummaryStatBox;
struct SummaryKind;

// A summary card of the dashboard: the title and the currency picker, the total of the balances of
// the card's records in that currency, and the active and passive boxes with their counts and sums.
// Amounts show as magnitudes, coloured by the balance colour rule on the magnitude. Each change of
// the card's list plays the highlight rings.
class SummaryCard : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryCard(const SummaryKind &kind, QWidget *parent = nullptr);

    const SummaryKind &kind() const { return m_kind; }
    SummaryCardState &state() const { return *m_state; }
    Ripple *ripple() const { return m_ripple; }
    CurrencyCodePicker *currencyPicker() const { return m_picker; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *totalLabel() const { return m_totalLabel; }
    QLabel *totalAmount() const { return m_total; }
    SummaryStatBox *activeBox() const { return m_active; }
    SummaryStatBox *passiveBox() const { return m_passive; }

    // The card's colour 60 per cent of the way towards grey.
    QColor passiveColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTexts();
    void applyFigures();

    const SummaryKind &m_kind;
    SummaryCardState *m_state;
    Ripple *m_ripple;
    // The card's tint, drawn once per size and colour (the rings repaint the card often).
    QPixmap m_tint;
    QColor m_tintColour;
    QLabel *m_icon;
    QLabel *m_title;
    CurrencyCodePicker *m_picker;
    QWidget *m_strip;
    QLabel *m_totalLabel;
    QLabel *m_total;
    SummaryStatBox *m_active;
    SummaryStatBox *m_passive;
};

#pragma once

#include <QWidget>

class ProposalFormState;
class QLabel;
class QLineEdit;

// The proposal form's totals, right-aligned: the tax rate ("KDV %"), the subtotal, the tax and the
// grand total in the form's currency.
class ProposalTotalsSection : public QWidget
{
    Q_OBJECT
public:
    explicit ProposalTotalsSection(ProposalFormState &state, QWidget *parent = nullptr);

    QLineEdit *taxEdit() const { return m_tax; }
    QLabel *subtotalLabel() const { return m_subtotal; }
    QLabel *taxAmountLabel() const { return m_taxAmount; }
    QLabel *grandTotalLabel() const { return m_grandTotal; }

    void refresh();
    void retranslate();

private:
    void applyColours();

    ProposalFormState &m_state;
    QLabel *m_taxTitle;
    QLineEdit *m_tax;
    QLabel *m_subtotalTitle;
    QLabel *m_subtotal;
    QLabel *m_taxAmountTitle;
    QLabel *m_taxAmount;
    QLabel *m_grandTotalTitle;
    QLabel *m_grandTotal;
};

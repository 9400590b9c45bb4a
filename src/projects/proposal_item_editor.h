#pragma once

#include <QFrame>

#include <functional>

class AmountEntry;
class FormField;
class ProposalFormState;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The inline editor of the open work item: its name, quantity, unit and unit price (side by side
// when wider than 600 pixels), its total, and "İptal" / "Kaydet". Every keystroke goes into the
// item; "Kaydet" closes the editor only when the whole form passes its checks.
class ProposalItemEditor : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 600;

    ProposalItemEditor(ProposalFormState &state, int index, std::function<bool()> validateForm,
                       QWidget *parent = nullptr);

    // Checks the item's name.
    bool validate();
    // Shows the item's total.
    void refresh();
    void retranslate();

    QLabel *headerLabel() const { return m_header; }
    // Null while the proposal holds one item.
    QToolButton *deleteButton() const { return m_delete; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QComboBox *unitBox() const { return m_unit; }
    QLineEdit *priceEdit() const { return m_price; }
    FormField *nameField() const { return m_nameField; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColours();

    ProposalFormState &m_state;
    int m_index;
    std::function<bool()> m_validateForm;
    QLabel *m_header;
    QToolButton *m_delete = nullptr;
    QLineEdit *m_name;
    QLineEdit *m_quantity;
    QComboBox *m_unit;
    QLineEdit *m_price;
    FormField *m_nameField;
    FormField *m_quantityField;
    FormField *m_unitField;
    FormField *m_priceField;
    QLabel *m_suffix;
    AmountEntry *m_quantityEntry = nullptr;
    AmountEntry *m_priceEntry = nullptr;
    QBoxLayout *m_amounts;
    QLabel *m_totalTitle;
    QLabel *m_total;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

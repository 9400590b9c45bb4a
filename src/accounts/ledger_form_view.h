#pragma once

#include "accounts/ledger_form_state.h"
#include "records/money.h"
#include "shell/controls/date_field.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "shell/mdi/form_title.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ExpenseSelectionWidget;
class AmountEntry;
class FormTextField;
class LinkExplorer;
class PhoneFormTitleBar;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class SubmitingFormContent;

// The body that the ledger entry form and editor share, top to bottom: the expense category strip
// (expenses only), the two counterpart pickers with the swap button, the date, the description, the
// amount with its currency, and the documents. The pickers are made anew whenever the ends change,
// so each shows its end and leaves out the other; the other fields change in place. On the phone
// layout the form brings its own title bar with a save icon.
class LedgerFormView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kExpenseHeight = 700;
    static constexpr qreal kHeight = 650;
    static constexpr qreal kWidth = 500;

    ~LedgerFormView() override;

    LedgerFormState &state() const { return *m_state; }

    // Takes the focus away, checks the description and the amount, and sends the entry when both
    // pass and both ends are chosen.
    void save();

    ExpenseSelectionWidget *expenseStrip() const { return m_expenseStrip; }
    SourceSelectWidget *sourcePicker() const { return m_sourcePicker; }
    SourceSelectWidget *targetPicker() const { return m_targetPicker; }
    QToolButton *swapButton() const { return m_swap; }
    DateField *dateField() const { return m_date; }
    FormTextField *descriptionField() const { return m_description; }
    FormTextField *amountField() const { return m_amount; }
    // The note under the amount: the amount understood, or why the text is refused.
    QLabel *amountNote() const { return m_amountNote; }
    QComboBox *currencyBox() const { return m_currency; }
    SubmitingFormContent *submitting() const { return m_submitting; }
    LinkExplorer *attachments() const { return m_attachments; }
    QToolButton *phoneSaveButton() const;
    // The date picker while it is open.
    DatePickerDialog *datePicker() const;

protected:
    // `description` is the field's first text, `amount` the stored amount (none for a new entry).
    LedgerFormView(std::unique_ptr<LedgerFormState> state, FormTitle title, const QString &description,
                   const std::optional<Money> &amount, QWidget *parent = nullptr);

    // Opens `form` in a new inner window with the save button under it, or raises the open window
    // with the same reference key (`refKey`) and drops `form`.
    static void openWindow(LedgerFormView *form, const QString &refKey);

    void showEvent(QShowEvent *event) override;

private:
    void buildPickers();
    void showCurrency();
    void showDate();
    void retranslate();
    void renewTabOrder();

    std::unique_ptr<LedgerFormState> m_state;
    FormTitle m_title;
    bool m_shown = false;
    ExpenseSelectionWidget *m_expenseStrip = nullptr;
    QHBoxLayout *m_pickerRow = nullptr;
    QVBoxLayout *m_pickerColumn = nullptr;
    QPointer<SourceSelectWidget> m_sourcePicker;
    QPointer<SourceSelectWidget> m_targetPicker;
    QToolButton *m_swap = nullptr;
    QLabel *m_dateLabel = nullptr;
    DateField *m_date = nullptr;
    FormTextField *m_description = nullptr;
    FormTextField *m_amount = nullptr;
    QLabel *m_amountNote = nullptr;
    AmountEntry *m_amountEntry = nullptr;
    QComboBox *m_currency = nullptr;
    QLabel *m_documentsHeading = nullptr;
    LinkExplorer *m_attachments = nullptr;
    SubmitingFormContent *m_submitting = nullptr;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};

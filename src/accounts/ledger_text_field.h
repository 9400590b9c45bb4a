#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

// A labelled one-line input of the ledger forms with its message under it. Required fields refuse
// the empty text with "Bu Alan Gereklidir" when checked; the check runs only in `validate`.
class LedgerTextField : public QWidget
{
    Q_OBJECT
public:
    explicit LedgerTextField(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *label() const { return m_label; }
    QLabel *error() const { return m_error; }
    void setLabel(const QString &text);
    void setRequired(bool required) { m_required = required; }
    // A control at the right end of the input (the currency drop-down).
    void setTrailing(QWidget *widget);

    // Shows the check's message; true when the text passes.
    bool validate();
    // Hides the message.
    void clearError();

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QHBoxLayout *m_row;
    QLabel *m_error;
    bool m_required = false;
};

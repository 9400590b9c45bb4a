#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;

// One labelled input of any kind (a one-line input, a multi-line one, a drop-down) with its check's
// message below it, in the look of the forms' `FormTextField`; an optional control (a suffix)
// stands at the input's end. User text stays plain text.
class FormField : public QWidget
{
    Q_OBJECT
public:
    explicit FormField(QWidget *input, QWidget *parent = nullptr);

    QWidget *input() const { return m_input; }
    void setLabel(const QString &label);
    QString label() const;
    void addTrailing(QWidget *widget);
    // A label under the input, above the check's message, for a note about what was typed.
    QLabel *addNote();

    // Shows `message` under the input (none when empty); true when there is none.
    bool showError(const QString &message);
    QString errorText() const;

private:
    QWidget *m_input;
    QLabel *m_label;
    QHBoxLayout *m_row;
    QLabel *m_error;
};

// A multi-line input that grows with its text from `minLines` to `maxLines` lines, then scrolls;
// Tab moves on to the next input.
void growWithText(QPlainTextEdit *edit, int minLines, int maxLines);

#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QHBoxLayout;
class QScrollArea;

// A labelled one-line input of the forms with its check's message under it. The check turns the
// text into the message to show (empty when the text passes) and runs only in `validate`.
class FormTextField : public QWidget
{
    Q_OBJECT
public:
    using Check = std::function<QString(const QString &text)>;

    explicit FormTextField(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    void setLabel(const QString &label);
    QString label() const;
    void setCheck(Check check) { m_check = std::move(check); }
    // Lets only digits in: anything else typed or pasted is dropped.
    void setDigitsOnly();
    // A control at the end of the input (a remove button).
    void setTrailing(QWidget *widget);

    // Runs the check and shows its message; true when the text passes.
    bool validate();
    QString errorText() const;

    // After a failed check of a scrolling form: scrolls the topmost field that shows a message
    // into view and puts the focus into it. Whether there was one.
    static bool showFirstError(QScrollArea *scroll);

Q_SIGNALS:
    void textEdited(const QString &text);

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QHBoxLayout *m_row;
    QLabel *m_error;
    Check m_check;
};

// The one look of a form's error messages and headings.
void paintErrorLabel(QLabel *label);
QLabel *formHeading(QWidget *parent);

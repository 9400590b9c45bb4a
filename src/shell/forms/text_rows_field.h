#pragma once

#include "shell/forms/form_text_field.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

// A list of one-line inputs (phones, skills): every row after the first has a remove button, the
// last row an add button. Typing changes only its entry; adding and removing rebuild the rows.
class TextRowsField : public QWidget
{
    Q_OBJECT
public:
    using Label = std::function<QString(int row)>;

    explicit TextRowsField(QWidget *parent = nullptr);

    // The rows to show; an empty list shows one empty row.
    void setRows(const QStringList &rows);
    void setLabel(Label label);
    void setCheck(FormTextField::Check check);
    void setDigitsOnly(bool digitsOnly) { m_digitsOnly = digitsOnly; }

    const QList<FormTextField *> &rows() const { return m_rows; }
    QToolButton *addButton() const { return m_add; }
    // The remove button of a row; null for the first.
    QToolButton *removeButton(int row) const;
    // The focusable controls in order: each row's input, its remove button, then the add button.
    QList<QWidget *> focusChain() const;

    bool validate();
    // Re-reads the labels (after a change of language).
    void relabel();

Q_SIGNALS:
    // An entry was typed, added or removed.
    void changed(const QStringList &values);
    // The rows were rebuilt (the form then renews its Tab order).
    void rebuilt();

private:
    void rebuild();
    void add();
    void remove(int row);

    QStringList m_values;
    Label m_label;
    FormTextField::Check m_check;
    bool m_digitsOnly = false;
    QVBoxLayout *m_column;
    QList<FormTextField *> m_rows;
    QList<QToolButton *> m_removes;
    QToolButton *m_add = nullptr;
};

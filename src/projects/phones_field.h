#pragma once

#include <QStringList>
#include <QWidget>

class FormField;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The phones of the project form: one digits-only input per phone, labelled "Telefon" and its
// position; from the second on a remove button, and an add button after the last. Empty phones
// stay in the list. Typing changes only its entry; adding and removing rebuild the rows.
// TODO(i18): the employee form's TextRowsField does the same; use it once it has landed.
class PhonesField : public QWidget
{
    Q_OBJECT
public:
    explicit PhonesField(const QStringList &phones, QWidget *parent = nullptr);

    const QStringList &phones() const { return m_phones; }
    QList<QLineEdit *> inputs() const;
    QToolButton *addButton() const { return m_add; }
    // The remove button of a row; null for the first.
    QToolButton *removeButton(int row) const;
    void relabel();

Q_SIGNALS:
    void changed(const QStringList &phones);

private:
    void rebuild();

    QStringList m_phones;
    QVBoxLayout *m_column;
    QList<FormField *> m_rows;
    QList<QToolButton *> m_removes;
    QToolButton *m_add = nullptr;
};

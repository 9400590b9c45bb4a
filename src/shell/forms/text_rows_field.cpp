/*
 * Keeps a list of strings in m_values and shows one FormTextField per entry. Typing writes
 * straight into m_values and emits changed; adding and removing edit m_values, then rebuild throws
 * away every row and makes new ones, reapplying the check, label and digit filter, and emits
 * rebuilt so the form can renew its Tab order.
 */
#include "shell/forms/text_rows_field.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The round icon buttons beside a row; StrongFocus lets Tab reach them.
QToolButton *rowButton(char32_t icon, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(MaterialIcons::icon(icon, colour, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

TextRowsField::TextRowsField(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // There is one entry to type into even before setRows is called.
    m_values = {QString()};
}

void TextRowsField::setRows(const QStringList &rows)
{
    // An empty list becomes one empty entry, so rebuild still makes a row with an add button.
    m_values = rows.isEmpty() ? QStringList{QString()} : rows;
    rebuild();
}

void TextRowsField::setLabel(Label label)
{
    m_label = std::move(label);
    relabel();
}

void TextRowsField::setCheck(FormTextField::Check check)
{
    m_check = std::move(check);
    for (FormTextField *row : std::as_const(m_rows))
        row->setCheck(m_check);
}

QToolButton *TextRowsField::removeButton(int row) const
{
    return m_removes.value(row);
}

QList<QWidget *> TextRowsField::focusChain() const
{
    QList<QWidget *> chain;
    for (int i = 0; i < m_rows.size(); ++i) {
        chain.append(m_rows[i]->edit());
        // m_removes holds a null for the first row, which is skipped here.
        if (m_removes[i])
            chain.append(m_removes[i]);
    }
    if (m_add)
        chain.append(m_add);
    return chain;
}

bool TextRowsField::validate()
{
    bool valid = true;
    for (FormTextField *row : std::as_const(m_rows))
        valid = row->validate() && valid;
    return valid;
}

void TextRowsField::relabel()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLabel(m_label ? m_label(i) : QString());
    // The add button's accessible name is the label of the row it would create: with two rows,
    // m_label(2).
    const QString addText = m_label ? m_label(int(m_rows.size())) : QString();
    if (m_add)
        m_add->setAccessibleName(addText);
}

void TextRowsField::rebuild()
{
    // The old rows go later: a button of theirs may be the one whose press rebuilds.
    for (FormTextField *row : std::as_const(m_rows)) {
        m_column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_removes.clear();
    m_add = nullptr;
    const ColorScheme &scheme = Theme::scheme();
    for (int i = 0; i < m_values.size(); ++i) {
        auto *row = new FormTextField(this);
        row->setText(m_values[i]);
        row->setCheck(m_check);
        if (m_digitsOnly) {
            row->setDigitsOnly();
            row->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        }
        // Each row captures its index; since every add or remove rebuilds all rows, the index
        // stays right.
        connect(row, &FormTextField::textEdited, this, [this, i](const QString &text) {
            m_values[i] = text;
            Q_EMIT changed(m_values);
        });
        QToolButton *removeButton = nullptr;
        // The first row has no remove button; the last one, also the first when it is alone,
        // carries the add button.
        if (i > 0) {
            removeButton = rowButton(Glyph::RemoveCircle, scheme.error, row);
            connect(removeButton, &QToolButton::clicked, this, [this, i] { remove(i); });
            row->setTrailing(removeButton);
        }
        if (i == m_values.size() - 1) {
            m_add = rowButton(Glyph::AddCircle, scheme.primary, row);
            connect(m_add, &QToolButton::clicked, this, &TextRowsField::add);
            row->setTrailing(m_add);
        }
        m_column->addWidget(row);
        row->show(); // at once, so the focus can move into it
        m_rows.append(row);
        m_removes.append(removeButton);
    }
    relabel();
    Q_EMIT rebuilt();
}

void TextRowsField::add()
{
    m_values.append(QString());
    rebuild();
    // After the rebuild the focus goes into the new empty last row.
    m_rows.last()->edit()->setFocus(Qt::OtherFocusReason);
    Q_EMIT changed(m_values);
}

void TextRowsField::remove(int row)
{
    // The first row and indices out of range are ignored, so at least one row always stays.
    if (row <= 0 || row >= m_values.size())
        return;
    m_values.removeAt(row);
    rebuild();
    // Focus moves to the row above the removed one: removing index 2 focuses index 1.
    m_rows.value(row - 1)->edit()->setFocus(Qt::OtherFocusReason);
    Q_EMIT changed(m_values);
}

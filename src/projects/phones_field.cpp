/*
 * Keeps a list of phone strings and one input row per entry. Typing writes into its own entry,
 * while add and remove change the list and then rebuild every row from it on the next event-loop
 * pass. The constructor substitutes one empty entry for an empty list, and remove exists only from
 * row 1 on, so there is always at least one row and one add button. Each change emits changed with
 * the whole list.
 */
#include "projects/phones_field.h"

#include "projects/form_field.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kAddIcon = 0xE147;    // add_circle
constexpr char32_t kRemoveIcon = 0xE15C; // remove_circle_outline

QToolButton *iconButton(char32_t icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(MaterialIcons::icon(icon, Theme::scheme().primary, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PhonesField::PhonesField(const QStringList &phones, QWidget *parent)
    : QWidget(parent), m_phones(phones.isEmpty() ? QStringList{QString()} : phones),
      m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    rebuild();
}

QList<QLineEdit *> PhonesField::inputs() const
{
    QList<QLineEdit *> edits;
    for (FormField *row : m_rows)
        edits.append(static_cast<QLineEdit *>(row->input()));
    return edits;
}

QToolButton *PhonesField::removeButton(int row) const
{
    // Row 0 never has a remove button, so both it and any index out of range give null.
    return row > 0 && row < m_removes.size() ? m_removes.at(row) : nullptr;
}

void PhonesField::rebuild()
{
    // The old rows go through deleteLater, so they are destroyed only after control returns to the
    // event loop.
    for (FormField *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    m_removes.clear();
    m_add = nullptr;
    // Only the layout items are deleted here; the row widgets were handed to deleteLater above.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;

    static const QRegularExpression digits(QStringLiteral("\\d*"));
    for (int i = 0; i < m_phones.size(); ++i) {
        auto *edit = new QLineEdit(m_phones.at(i));
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        auto *row = new FormField(edit, this);
        // The lambda keeps the index it was built with. The indices stay right only because every
        // add and remove is followed by a full rebuild.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (i >= m_phones.size())
                return; // a row removed a moment ago, not rebuilt yet
            m_phones[i] = text;
            Q_EMIT changed(m_phones);
        });
        // Keeps m_removes aligned with the rows: index i holds row i's button, or null for row 0.
        m_removes.append(nullptr);
        if (i > 0) {
            QToolButton *remove = iconButton(kRemoveIcon, row);
            connect(remove, &QToolButton::clicked, this, [this, i] {
                if (i >= m_phones.size())
                    return;
                m_phones.removeAt(i);
                Q_EMIT changed(m_phones);
                // Not from inside the button's own click.
                QTimer::singleShot(0, this, &PhonesField::rebuild);
            });
            row->addTrailing(remove);
            m_removes[i] = remove;
        }
        // Only the last row gets the add button, so m_add points into that row.
        if (i == m_phones.size() - 1) {
            m_add = iconButton(kAddIcon, row);
            connect(m_add, &QToolButton::clicked, this, [this] {
                m_phones.append(QString());
                Q_EMIT changed(m_phones);
                // After the rebuild the new empty row is last, so focus moves into it. The list is
                // never empty at this point.
                QTimer::singleShot(0, this, [this] {
                    rebuild();
                    inputs().constLast()->setFocus();
                });
            });
            row->addTrailing(m_add);
        }
        m_rows.append(row);
        m_column->addWidget(row);
    }
    relabel();
}

void PhonesField::relabel()
{
    const QString phone = AppLocale().getLang(QStringLiteral("Telefon"), QStringLiteral("L505"));
    // Row labels count from 1: the row at index 2 reads the phone word followed by " 3".
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLabel(phone + u' ' + QString::number(i + 1));
    const QString add = AppLocale().getLang(QStringLiteral("Ekle"), QStringLiteral("L139"));
    if (m_add)
        m_add->setAccessibleName(add);
    const QString remove = AppLocale().getLang(QStringLiteral("Sil"), QStringLiteral("L474"));
    for (QToolButton *button : std::as_const(m_removes)) {
        if (button)
            button->setAccessibleName(remove);
    }
}

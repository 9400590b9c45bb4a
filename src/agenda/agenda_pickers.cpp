/*
 * Shows a small dialog with a 24-hour time editor set to the current value; open returns at once,
 * and onPicked runs only once the user confirms.
 */
#include "agenda/agenda_pickers.h"

#include "utils/app_locale.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace AgendaPickers {

void pickTime(QWidget *parent, const QTime &current, std::function<void(const QTime &)> onPicked)
{
    auto *dialog = new QDialog(parent);
    // The dialog deletes itself once closed, whether cancelled or confirmed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    auto *edit = new QTimeEdit(current, dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QFont big = edit->font();
    big.setPointSizeF(20);
    edit->setFont(big);
    column->addWidget(edit);
    const AppLocale locale;
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(locale.getLang("İptal", "L239"), dialog);
    auto *ok = new QPushButton(locale.getLang("Tamam", "L489"), dialog);
    ok->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Cancel or closing the window rejects the dialog, so onPicked is not called; edit, a child of
    // the dialog, still exists when accepted is emitted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [edit, onPicked] { onPicked(edit->time()); });
    dialog->open();
    // Focus goes to the editor after opening so typing changes the time at once; OK is the default
    // button, so Enter confirms.
    edit->setFocus();
}

} // namespace AgendaPickers

#include "agenda/agenda_pickers.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// A modal dialog around `editor` with OK and Cancel; `accepted` runs on OK.
QDialog *pickerDialog(QWidget *parent, QWidget *editor, std::function<void()> accepted)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    editor->setParent(dialog);
    column->addWidget(editor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::accepted, dialog, std::move(accepted));
    dialog->open();
    return dialog;
}

} // namespace

namespace AgendaPickers {

void pickDate(QWidget *parent, const QDate &current, std::function<void(const QDate &)> onPicked)
{
    auto *calendar = new QCalendarWidget;
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setMinimumDate(QDate(1900, 1, 1));
    calendar->setMaximumDate(QDate(2100, 1, 1));
    calendar->setSelectedDate(current);
    QDialog *dialog =
        pickerDialog(parent, calendar, [calendar, onPicked] { onPicked(calendar->selectedDate()); });
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
}

void pickTime(QWidget *parent, const QTime &current, std::function<void(const QTime &)> onPicked)
{
    auto *edit = new QTimeEdit(current);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QFont big = edit->font();
    big.setPointSizeF(20);
    edit->setFont(big);
    pickerDialog(parent, edit, [edit, onPicked] { onPicked(edit->time()); });
    edit->setFocus();
}

} // namespace AgendaPickers

/*
 * Shared helpers of the forms: opening a form in an inner window under a save button, asking
 * whether any date field holds typed text, and setting up a form's scroll area. open gives the
 * button a save action guarded by the form's lifetime and keeps the button's busy look in step
 * with `saving`.
 */
#include "shell/forms/form_window.h"

#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_field.h"
#include "shell/mdi/mdi_controller.h"

#include <algorithm>

#include <QPointer>
#include <QScrollArea>

void FormWindow::open(QWidget *form, Observable<bool> &saving, std::function<void()> save) const
{
    // The guard turns null once the form is deleted, so a later press skips save.
    const QPointer<QWidget> target(form);
    auto *saveButton = new CustomSaveButton([target, save = std::move(save)] {
        if (target)
            save();
    });
    saving.listen(saveButton, [saveButton](bool busy) { saveButton->setSaving(busy); });
    mdiController().addWindow(key, form, refKey, subtitle, title, height, width,
                              WindowOptions{{saveButton}, minHeight, minWidth, unsavedInput});
}

bool holdsTypedDate(const QWidget *form)
{
    const QList<DateField *> fields = form->findChildren<DateField *>();
    return std::any_of(fields.begin(), fields.end(),
                       [](const DateField *field) { return field->holdsTypedText(); });
}

void fillFormScroll(QScrollArea *scroll, QWidget *body)
{
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
}

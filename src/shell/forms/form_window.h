#pragma once

#include "utils/observable.h"

#include <QPointer>
#include <QString>

#include <functional>

class QScrollArea;
class QWidget;

// What the project forms share around their fields.
struct FormWindow
{
    QString key;
    QString refKey;
    QString title;
    QString subtitle;
    qreal height = 0;
    qreal width = 0;
    // The smallest size resizing allows.
    qreal minHeight = 400;
    qreal minWidth = 400;
    // Whether the form holds input the user typed and did not save (see WindowOptions).
    std::function<bool()> unsavedInput = {};

    // Opens `form` in an inner window (or raises the one open under the same reference key) with the
    // shared save button under it, which shows `saving` and runs `save` while the form lives.
    void open(QWidget *form, Observable<bool> &saving, std::function<void()> save) const;
};

// Whether a date field of `form` holds a date being typed, which its form's state has not got yet.
bool holdsTypedDate(const QWidget *form);

// The question a form's window asks before the user's close: whether `form` (a form whose state()
// tells hasUnsavedInput()) holds input the user typed and did not save, a date being typed included.
template<typename Form> std::function<bool()> unsavedInputOf(Form *form)
{
    return [form = QPointer<Form>(form)] {
        return form && (form->state().hasUnsavedInput() || holdsTypedDate(form));
    };
}

// Puts `body` into `scroll` as the forms show their fields: one column without a frame, scrolling
// only up and down, on the window's own background.
void fillFormScroll(QScrollArea *scroll, QWidget *body);

#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the keyboard on a sign-in form while it is busy: it remembers the field the user was in
// when the form became busy, and when the form is no longer busy (and any alert over the window has
// closed) gives that field the focus again. A press of the form's button, which is disabled while
// busy, or an alert would otherwise leave the keys going nowhere until a click.
class FormFocus : public QObject
{
    Q_OBJECT
public:
    // Watches the text fields inside `form` and follows `busy`; lives as long as `form`.
    FormFocus(QWidget *form, Observable<bool> &busy);

private:
    void restore();

    QWidget *m_form;
    Observable<bool> &m_busy;
    QPointer<QWidget> m_field; // the last field of the form that had the focus outside a busy time
};

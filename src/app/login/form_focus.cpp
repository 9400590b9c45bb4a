#include "app/login/form_focus.h"

#include "shell/controls/animated_alert_dialog.h"

#include <QApplication>
#include <QLineEdit>

FormFocus::FormFocus(QWidget *form, Observable<bool> &busy) : QObject(form), m_form(form), m_busy(busy)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // While busy the focus moves by itself (the disabled button hands it on); that is not the user.
        if (!m_busy.value() && qobject_cast<QLineEdit *>(now) && m_form->isAncestorOf(now))
            m_field = now;
    });
    busy.listen(this, [this](bool isBusy) {
        if (!isBusy)
            restore();
    });
}

void FormFocus::restore()
{
    if (!m_field || !m_form->isVisible() || !m_field->isVisible())
        return;
    // An alert over the window keeps the keyboard until it has gone.
    for (auto *alert : m_form->window()->findChildren<AnimatedAlertDialog *>()) {
        if (alert->isVisible()) {
            connect(alert, &QObject::destroyed, this, &FormFocus::restore, Qt::QueuedConnection);
            return;
        }
    }
    m_field->setFocus(Qt::OtherFocusReason);
}

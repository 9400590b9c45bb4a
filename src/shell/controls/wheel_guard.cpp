#include "shell/controls/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

// Hands the wheel to the widgets that hold `control`, nearest first, until one takes it, as Qt
// passes on a wheel no widget took.
bool passOn(QWidget *control, const QWheelEvent *wheel)
{
    QPointF position = wheel->position();
    QWidget *holder = control;
    while (!holder->isWindow() && !holder->testAttribute(Qt::WA_NoMousePropagation)) {
        position += holder->pos();
        holder = holder->parentWidget();
        if (!holder)
            break;
        QWheelEvent passed(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source());
        passed.setTimestamp(wheel->timestamp());
        passed.ignore();
        QCoreApplication::sendEvent(holder, &passed);
        if (passed.isAccepted())
            return true;
    }
    return false;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent) {}

void WheelGuard::install()
{
    static QPointer<WheelGuard> installed;
    if (installed || !qApp)
        return;
    installed = new WheelGuard(qApp);
    qApp->installEventFilter(installed);
    for (QWidget *widget : QApplication::allWidgets())
        if (isGuarded(widget))
            takeNoWheelFocus(widget);
}

bool WheelGuard::isGuarded(const QObject *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

void WheelGuard::takeNoWheelFocus(QWidget *widget)
{
    // Qt gives a control that takes wheel focus the focus before the wheel reaches it.
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && isGuarded(watched)) {
        takeNoWheelFocus(static_cast<QWidget *>(watched));
        return false;
    }
    if (event->type() != QEvent::Wheel || !isGuarded(watched))
        return false;
    auto *control = static_cast<QWidget *>(watched);
    if (control->hasFocus())
        return false;
    // Taken here either way: Qt would otherwise pass it on a second time.
    passOn(control, static_cast<QWheelEvent *>(event));
    event->accept();
    return true;
}

#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a value by accident. Over a combo box, a spin box or a date or
// time control that does not have keyboard focus, the wheel scrolls what holds the control (the
// form's scroll area) instead of stepping the value; such a control no longer takes focus from the
// wheel either. A control with keyboard focus steps as usual. Installed once on the application, it
// covers every such control of every form and dialog, those made later included.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application; later calls do nothing.
    static void install();
    // Whether the guard keeps the wheel from `widget`'s value (a combo box or spin box of any kind).
    static bool isGuarded(const QObject *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent);
    static void takeNoWheelFocus(QWidget *widget);
};

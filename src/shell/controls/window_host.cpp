/*
 * The registered window is held in a QPointer, so once it is destroyed `get` falls back to the
 * active window, then the first visible plain top-level window.
 */
#include "shell/controls/window_host.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> s_window;
} // namespace

void WindowHost::set(QWidget *window)
{
    s_window = window;
}

QWidget *WindowHost::get()
{
    if (s_window)
        return s_window;
    if (QWidget *active = QApplication::activeWindow())
        return active->window();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    }
    return nullptr;
}

#pragma once

class QWidget;

// The program window over which toasts, alerts and confirmation dialogs appear. The root view
// registers itself; until then (and in tests without one) the active window serves.
class WindowHost
{
public:
    static void set(QWidget *window);
    // The registered window, else the active window, else the first visible top-level window;
    // null when there is none.
    static QWidget *get();
};

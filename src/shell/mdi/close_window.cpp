#include "shell/mdi/close_window.h"

#include "shell/mdi/mdi_controller.h"

void closeWindow(const QString &key)
{
    mdiController().closeWindow(key);
}

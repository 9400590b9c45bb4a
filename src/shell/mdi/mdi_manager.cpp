/*
 * Hands the layer to the controller, then moves and restacks the controller's windows on every
 * update; later windows in its list end on top.
 */
#include "shell/mdi/mdi_manager.h"

#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"

MdiManager::MdiManager(MdiController *controller, QWidget *layer) : QObject(layer), m_controller(controller)
{
    controller->setLayer(layer);
    connect(controller, &MdiController::updated, this, &MdiManager::place);
}

void MdiManager::place()
{
    for (ResizableWindow *window : m_controller->windows()) {
        window->move(window->position().toPoint());
        window->raiseOnLayer();
    }
}

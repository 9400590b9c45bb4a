/*
 * Creates the one shared side-bar controller and keeps its wide-form flag in step with the stored
 * setting.
 */
#include "shell/home/sidebar_x_controller.h"

#include "utils/application_settings.h"

SidebarXController::SidebarXController(QObject *parent)
    : QObject(parent), m_extended(settings().isSidebarExpanded())
{
    // Later changes to the setting reach every observer of extended().
    connect(&settings(), &ApplicationSettings::sidebarExpandedChanged, this,
            [this](bool expanded) { m_extended.set(expanded); });
}

SidebarXController &sidebarXController()
{
    static SidebarXController controller;
    return controller;
}

#pragma once

class ActionRegistry;

// Registers the actions and hooks of every module of the service.
void registerServiceModules(ActionRegistry &registry);

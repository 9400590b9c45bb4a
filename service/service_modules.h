#pragma once

class ActionRegistry;
class Service;

// Registers the actions and hooks of every module of service (hooks that run outside a request,
// such as push audiences, read service's store).
void registerServiceModules(ActionRegistry &registry, Service &service);

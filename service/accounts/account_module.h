#pragma once

class ActionRegistry;
class Service;

// Companies and their users: registration with an SMS code, sign-in, password reset, and the
// rules of the "login", "settings" and "local_sync" records.
void registerAccountModule(ActionRegistry &registry, Service &service);

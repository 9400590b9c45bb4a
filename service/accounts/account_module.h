#pragma once

class ActionRegistry;

// Companies and their users: registration with an SMS code, sign-in, password reset, and the
// rules of the "login", "settings" and "local_sync" records.
void registerAccountModule(ActionRegistry &registry);

#pragma once

class ActionRegistry;

// "kv.public": the public records of the service's configuration, readable without sign-in.
void registerPublicActions(ActionRegistry &registry);

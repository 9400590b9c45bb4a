#pragma once

#include "accounts/account_services.h"

class ActionRegistry;

// "domain.register", "domain.is_user_taken?" and "send_unsecure_sms": a new company and its
// manager, proved by the code that the registration SMS carried to the manager's phone. The code
// is the service's own: the caller's digits in the registration text are replaced.
void registerRegistrationActions(ActionRegistry &registry, const AccountServices::Slot &services);

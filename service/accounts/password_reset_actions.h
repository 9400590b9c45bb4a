#pragma once

#include "accounts/account_services.h"

class ActionRegistry;

// "domain.forgot_password" sends a manager a 6-digit code (by e-mail or SMS, in the reset texts of
// the language the caller names by sending them); "domain.reset_password" sets a new password with it. A code
// lives 15 minutes, allows 5 attempts and works once.
void registerPasswordResetActions(ActionRegistry &registry, const AccountServices::Slot &services);

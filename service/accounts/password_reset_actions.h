#pragma once

#include "accounts/account_services.h"

class ActionRegistry;

// "domain.forgot_password" sends a manager a 6-digit code (by e-mail or SMS, in the reset texts of
// the language the caller names by sending them); "domain.reset_password" sets a new password with it. A code
// lives 15 minutes and works once; wrong codes are bounded per address and per account (see
// CodeGuesses). Both take a "device" member, the proof of the program the manager signed in
// with, which has them counted apart from strangers' requests.
void registerPasswordResetActions(ActionRegistry &registry, const AccountServices::Slot &services);

#pragma once

#include "accounts/account_services.h"

class ActionRegistry;

// "domain.login" (a manager, by e-mail address) and "domain.subuser.login" (anyone with a login
// record, by company ID and e-mail address). Wrong credentials answer "S4" whether the user is
// unknown or the password wrong; failed attempts are limited per account and client address.
void registerSignInActions(ActionRegistry &registry, const AccountServices::Slot &services);

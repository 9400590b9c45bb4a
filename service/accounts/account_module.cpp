/*
 * Builds one shared AccountServices from the service's configuration and hands it to the
 * registration, sign-in and password-reset actions, so they count against the same limits and
 * sender; the login, settings, local sync and employee record rules take no such state.
 */
#include "accounts/account_module.h"

#include "accounts/account_services.h"
#include "accounts/employee_rules.h"
#include "accounts/local_sync_rules.h"
#include "accounts/login_rules.h"
#include "accounts/password_reset_actions.h"
#include "accounts/registration_actions.h"
#include "accounts/settings_rules.h"
#include "accounts/sign_in_actions.h"
#include "service.h"

void registerAccountModule(ActionRegistry &registry, Service &service)
{
    const AccountServices::Slot services = AccountServices::makeSlot(service.config());
    registerRegistrationActions(registry, services);
    registerSignInActions(registry, services);
    registerPasswordResetActions(registry, services);
    registerLoginRules(registry);
    registerSettingsRules(registry);
    registerLocalSyncRules(registry);
    registerEmployeeRules(registry);
}

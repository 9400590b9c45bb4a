/*
 * Registers the account module's actions and rules on one registry. Registration, sign-in,
 * password reset and login rules get the same services slot, made once here; the settings,
 * local-sync and employee rules are registered without it.
 */
#include "account_module.h"

#include "account_services.h"
#include "employee_rules.h"
#include "local_sync_rules.h"
#include "login_rules.h"
#include "password_reset_actions.h"
#include "registration_actions.h"
#include "settings_rules.h"
#include "sign_in_actions.h"

void registerAccountModule(ActionRegistry &registry)
{
    // One slot shared by the four registrations, so whatever services it comes to hold are shared
    // by all of them rather than built once per part.
    const AccountServices::Slot services = AccountServices::makeSlot();
    registerRegistrationActions(registry, services);
    registerSignInActions(registry, services);
    registerPasswordResetActions(registry, services);
    registerLoginRules(registry, services);
    registerSettingsRules(registry);
    registerLocalSyncRules(registry);
    registerEmployeeRules(registry);
}

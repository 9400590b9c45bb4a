/*
 * Registers the actions and hooks of each service module in one registry at start-up. Only the
 * account module is also given the service, for hooks that read its store outside a request.
 */
#include "service_modules.h"

#include "accounts/account_module.h"
#include "accounts/public_actions.h"
#include "files/file_actions.h"
#include "ledger/ledger_module.h"
#include "store/collection_actions.h"
#include "store/record_writer.h"

void registerServiceModules(ActionRegistry &registry, Service &service)
{
    registerCollectionActions(registry);
    registerRecordActions(registry);
    registerPublicActions(registry);
    registerFileActions(registry);
    registerLedgerModule(registry);
    registerAccountModule(registry, service);
}

#include "service_modules.h"

#include "account_module.h"
#include "collection_actions.h"
#include "file_actions.h"
#include "ledger_module.h"
#include "public_actions.h"
#include "record_writer.h"

void registerServiceModules(ActionRegistry &registry)
{
    registerCollectionActions(registry);
    registerRecordActions(registry);
    registerPublicActions(registry);
    registerFileActions(registry);
    registerLedgerModule(registry);
    registerAccountModule(registry);
}

#include "service_modules.h"

#include "collection_actions.h"
#include "public_actions.h"
#include "record_writer.h"

void registerServiceModules(ActionRegistry &registry)
{
    registerCollectionActions(registry);
    registerRecordActions(registry);
    registerPublicActions(registry);
}

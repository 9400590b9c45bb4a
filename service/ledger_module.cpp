/*
 * Registers the ledger's handlers: its writer for "record.new" on "ledger", the "ledger.archive"
 * action, its balance writers and its queries.
 */
#include "ledger_module.h"

#include "action_registry.h"
#include "balance_writers.h"
#include "ledger_queries.h"
#include "ledger_writer.h"

void registerLedgerModule(ActionRegistry &registry)
{
    registry.setRecordWriter(QStringLiteral("ledger"), &LedgerWriter::write);
    registry.addAction(QStringLiteral("ledger.archive"), &LedgerWriter::archive);
    registerBalanceWriters(registry);
    registerLedgerQueries(registry);
}

/*
 * Registers the ledger with the action registry: how its records are written and archived, how
 * reads are completed with balances, and then the balance writers and named queries.
 */
#include "ledger/ledger_module.h"

#include "ledger/balance_writers.h"
#include "ledger/ledger_collection.h"
#include "ledger/ledger_index.h"
#include "ledger/ledger_queries.h"
#include "ledger/ledger_writer.h"
#include "protocol/action_registry.h"

void registerLedgerModule(ActionRegistry &registry)
{
    registry.setRecordWriter(LedgerCollection, &LedgerWriter::write);
    // Each ledger record read gets these three members filled in by LedgerIndex::completeRead.
    registry.setReadCompletion(
        LedgerCollection, &LedgerIndex::completeRead,
        {QStringLiteral("from_balance"), QStringLiteral("to_balance"), QStringLiteral("ledger_seq")});
    registry.addAction(QStringLiteral("ledger.archive"), &LedgerWriter::archive);
    registerBalanceWriters(registry);
    registerLedgerQueries(registry);
}

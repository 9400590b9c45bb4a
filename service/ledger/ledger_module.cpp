#include "ledger/ledger_module.h"

#include "protocol/action_registry.h"
#include "ledger/balance_writers.h"
#include "ledger/ledger_queries.h"
#include "ledger/ledger_writer.h"

void registerLedgerModule(ActionRegistry &registry)
{
    registry.setRecordWriter(QStringLiteral("ledger"), &LedgerWriter::write);
    registry.addAction(QStringLiteral("ledger.archive"), &LedgerWriter::archive);
    registerBalanceWriters(registry);
    registerLedgerQueries(registry);
}

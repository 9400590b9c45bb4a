#pragma once

class ActionRegistry;

// The ledger: its writes and archive with running balances, the balances of the records they
// touch, and its named queries.
void registerLedgerModule(ActionRegistry &registry);

#pragma once

class ActionRegistry;

// The named queries of the ledger: the three balance recomputations the client asks for after a
// money write, and an endpoint's ledger records of the last 31 days.
void registerLedgerQueries(ActionRegistry &registry);

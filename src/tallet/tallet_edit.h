#pragma once

#include "records/ledger_model.h"

// The editor of one saved timesheet entry. Stand-in until the editor lands: `open` does nothing yet.
class TalletEdit
{
public:
    static void open(const LedgerModel &entry);
};

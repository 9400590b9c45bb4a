#pragma once

#include <QString>
#include <QStringList>

class RecordStore;

// A from-scratch check of every balance the service keeps for one company: recomputes the running
// balances of its ledger and the balances of its accounts, employees, projects, links and
// contractors from its stored records and answers each one that differs from what the service
// answers for its live ledger entries and stores in the other records (empty when all agree).
namespace BalanceCheck {

QStringList mismatches(RecordStore &store, const QString &domain);

} // namespace BalanceCheck

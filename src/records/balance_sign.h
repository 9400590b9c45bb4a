#pragma once

#include "records/currency_rates.h"
#include "records/money.h"

#include <QString>

// The one sign of each kind of balance. The service stores every balance the same way: what reached
// the record ("_to") less what left it ("_from"). Each kind of record shows its balance with the
// sign its own page shows, and every other screen, PDF and workbook shows it with that same sign
// (the README keeps the table):
//
//   accounts             as stored: money in the account is positive
//   employees            inverted: what the company owes the employee (earned, not yet paid) is
//                        positive, an advance is negative
//   projects             as stored
//   contractors          as stored
//   project-contractor   as stored
//   links
enum class BalanceKind {
    Account,
    Employee,
    Project,
    Contractor,
    ProjectContractorLink,
};

namespace BalanceSign {

// Whether the kind shows its stored balance negated.
constexpr bool inverted(BalanceKind kind)
{
    return kind == BalanceKind::Employee;
}

// The balance of a kind as its screens show it.
inline Money shown(BalanceKind kind, Money stored)
{
    return inverted(kind) ? -stored : stored;
}

// The shown balance of a kind in one currency; zero without a balance.
inline Money shown(BalanceKind kind, const std::optional<CurrencyRates> &stored, const QString &currency)
{
    return shown(kind, stored ? stored->moneyFor(currency) : Money());
}

} // namespace BalanceSign

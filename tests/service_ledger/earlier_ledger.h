#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class TestService;

// A company's ledger as the release before the balance records left it, for the upgrade's tests:
// a claims account with an entry every few days for 200 years, from a few employees, which the
// upgrade sums in pieces of months; the balances that release kept in the records of its accounts
// and employees (and two more accounts without entries, "accounts/cash" and "accounts/bank").
namespace EarlierLedger {

constexpr int Entries = 2400 * 8;
// The endpoints of its entries.
const QStringList Endpoints{"accounts/claims", "employees/e0", "employees/e1", "employees/e2",
                            "employees/e3"};

// Stores it in the company, in one transaction (the stored format is left as it is).
void seed(TestService &service, const QString &domain);

// Stores these entries in the company as that release stored them, in one transaction, with the
// format of an earlier release: each live entry with its balances after it, the balances of the
// endpoints of live entries in their records, no balance records. Answers the entries as stored.
QList<QJsonObject> seedBalancesInEntries(TestService &service, const QString &domain,
                                         QList<QJsonObject> entries);

// Once the format is stored (LedgerUpgrade::Format), the endpoints of its entries whose totals
// carry no build's stamp (empty once the upgrade has built them all); until then all of them.
QStringList unbuilt(TestService &service, const QString &domain);

// The running balances the service answers, against a recomputation from the company's stored
// ledger, for a sample of its live entries: the first, the last and about every 500th of each
// endpoint, and every entry written through the service. Answers each that differs (empty when all
// agree). A check of every entry would build each of the thousands of days' records.
QStringList wrongBalances(TestService &service, const QString &domain, const QByteArray &token);

} // namespace EarlierLedger

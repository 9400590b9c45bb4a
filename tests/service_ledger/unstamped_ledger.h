#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class TestService;

// A company's ledger as the release whose balance records carried no build's stamp stored it: the
// entries without balances of their own (that release answered them from its records), and per
// endpoint one total with the total of every month in it, a record per month (its entries while it
// has at most 64, else the totals of its days) and a record per day of a month kept in days, all
// without a stamp; beside them the count of the writes; no stored format.
namespace UnstampedLedger {

// Two accounts of the company, "accounts/cash" and "accounts/bank".
const QString Cash = QStringLiteral("accounts/cash");
const QString Bank = QStringLiteral("accounts/bank");

// 20,000 entries between the two accounts over 360 months from January 2000, both ways, in TRY and
// some in USD, on two days of each month; a third of the months have more entries than a month's
// record keeps (kept in days), and some entries are archived.
QList<QJsonObject> accountPair();

// Stores the accounts, the entries and that release's records of them in one transaction, with the
// accounts' balances as that release kept them, and the format of an earlier release.
void seed(TestService &service, const QString &domain, const QList<QJsonObject> &entries);

// Leaves an endpoint (one with entries, seeded by seed()) as a write of the next release left it
// when it met the endpoint while that release's upgrade had written its first piece of months: up
// to 256 months under the upgrade's stamp, the write's month (that of the endpoint's first entry)
// holding the write's entry alone, the total and its centuries under an empty stamp; and the format
// that release stored at its end.
void damageAsTheNextReleaseLeftIt(TestService &service, const QString &domain, const QString &endpoint);

} // namespace UnstampedLedger

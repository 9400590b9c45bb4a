#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The fixed list of collections and the members of their records that the service owns.
namespace Collections {

bool isKnown(const QString &collection);
const QStringList &all();

// The balance members that records of this collection carry ("balance", "total_paid", …).
QStringList balanceMembers(const QString &collection);

// Whether writing a record of this collection changes balances that the service keeps: ledger
// entries, work items, and the records that carry balances.
bool changesBalances(const QString &collection);

// Every member the service owns: balances, running balances and the creation stamps.
const QStringList &ownedMembers();

// One amount of zero for each of the five currencies.
QJsonObject zeroAmounts();

} // namespace Collections

#pragma once

#include <QString>

class StoreTransaction;

// Serialises the writes of one company that change balances across every service instance on a
// shared PostgreSQL database: the transaction waits until no other transaction holds the
// company's lock and then holds it until it commits or rolls back. Take it before the write's
// first read, so that what it reads is what the previous holder committed (the store's
// transactions are READ COMMITTED: each statement sees what was committed before it began).
// Nothing to do on SQLite, where one process runs one transaction at a time.
namespace DomainLock {

void take(StoreTransaction &transaction, const QString &domain);
// Waits until no transaction holds the company's lock, and keeps any from taking it until this
// one ends; readers that share it do not wait for each other. For reads that must see the last
// balance-changing write whole, across several statements.
void share(StoreTransaction &transaction, const QString &domain);

} // namespace DomainLock

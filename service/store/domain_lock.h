#pragma once

#include <QString>

class StoreTransaction;

// Serialises the writes of one company that change balances (and other writes whose checks must
// hold against a concurrent write, such as the file tree or a one-time code) across every service
// instance on a shared PostgreSQL database: the transaction takes the company's lock, or a lock
// of its own name, and holds it until it commits or rolls back. Take it before the write's first
// read, so that what it reads is what the previous holder committed (the store's transactions are
// READ COMMITTED: each statement sees what was committed before it began).
//
// The lock is never waited for: while another transaction holds it, take() throws Busy, the
// request rolls back, and the service runs it again a moment later, its worker serving other
// companies meanwhile. So a request must take the lock before it changes anything outside its
// transaction (a count of a limit, a message sent).
//
// Nothing to do on SQLite, where one connection of one process writes at a time.
namespace DomainLock {

// Thrown while the lock is held elsewhere.
struct Busy
{
};

void take(StoreTransaction &transaction, const QString &domain);
// Shares the company's lock: keeps any transaction from taking it until this one ends, while
// readers that share it do not keep each other out. For reads that must see the last
// balance-changing write whole, across several statements. Busy, as take(), while a writer holds it.
void share(StoreTransaction &transaction, const QString &domain);
// A lock named otherwise than a company (such as "email:" and an address); the names of the two
// kinds never meet.
void takeNamed(StoreTransaction &transaction, const QString &kind, const QString &name);

} // namespace DomainLock

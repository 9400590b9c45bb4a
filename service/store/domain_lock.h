#pragma once

#include <QString>

class StoreTransaction;

// Serialises the writes of one company that change balances (and other writes whose checks must
// hold against a concurrent write, such as the file tree or a one-time code) across every service
// instance on a shared PostgreSQL database: the transaction takes the company's lock, or a lock
// of its own name, and holds it until it commits or rolls back. Take it before the write's first
// read, so that what it reads is what the previous holder committed (the store's writing
// transactions are READ COMMITTED: each statement sees what was committed before it began).
//
// Waiting transactions get the lock in the order they asked for it (PostgreSQL's lock queue), each
// waiting no longer than its request may still run (its `lock_timeout` set to what is left of the
// request's deadline, WorkDeadline). A wait past it throws ServiceError "busy" (tooLate()), and a wait
// that would close a cycle of waits (two locks taken in opposite orders) throws Busy: the request
// rolls back and runs again a moment later. So a request must take its locks before it changes
// anything outside its transaction (a count of a limit, a message sent).
//
// Reads do not take it: a request that only reads runs in one snapshot of the database
// (RecordStore::beginRead), which holds every write whole or not at all.
//
// Nothing to do on SQLite, where one connection of one process writes at a time.
namespace DomainLock {

// Thrown when waiting for the lock would deadlock.
struct Busy
{
};

void take(StoreTransaction &transaction, const QString &domain);
// Shares the company's lock: keeps any transaction from taking it until this one ends, while
// readers that share it do not keep each other out. For a writing transaction that reads what the
// last balance-changing write wrote, across several statements, without taking the lock itself.
void share(StoreTransaction &transaction, const QString &domain);
// A lock named otherwise than a company (such as "email:" and an address); the names of the two
// kinds never meet.
void takeNamed(StoreTransaction &transaction, const QString &kind, const QString &name);

} // namespace DomainLock

#pragma once

#include "tally_store.h"

#include <memory>

class StateConnection;

// Tallies in a table of the shared database, so that a limit counts the events of every
// instance. Each change is one statement, safe against instances counting at once.
class PostgresTallyStore : public TallyStore
{
public:
    explicit PostgresTallyStore(std::shared_ptr<StateConnection> connection);
    // Makes or migrates the table (once, at the service's start).
    static void createTables(StateConnection &connection);

    Tally read(const QString &scope, const QString &key, qint64 now) override;
    Tally count(const QString &scope, const QString &key, qint64 now,
                std::chrono::milliseconds window) override;
    void takeBack(const QString &scope, const QString &key, qint64 now) override;
    void holdBack(const QString &scope, const QString &key, qint64 until) override;
    void forget(const QString &scope, const QString &key) override;
    // Drops the tallies that have held nothing back for a day.
    void dropIdle(qint64 now) override;

private:
    std::shared_ptr<StateConnection> m_db;
};

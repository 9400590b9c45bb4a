#pragma once

#include <chrono>
#include <QHash>
#include <QMutex>
#include <QString>

// Counters of events per key in fixed windows, for the rate and sign-in limits: this process's
// memory (one instance), or a table that every instance sharing a database counts in (see
// PostgresTallyStore). A scope names one limit, so that its keys meet no other limit's. Times are
// milliseconds since the epoch on the program's clock.
class TallyStore
{
public:
    struct Tally
    {
        int count = 0; // events in the open window
        qint64 windowEndsAt = 0;
        int inARow = 0;        // events since the key was last forgotten, across windows
        qint64 waitEndsAt = 0; // see holdBack()
    };

    virtual ~TallyStore() = default;

    // The tally of key; its count is 0 once its window has ended.
    virtual Tally read(const QString &scope, const QString &key, qint64 now) = 0;
    // Counts one event of key, opening a window of the given length when none is open, and
    // answers the tally after it.
    virtual Tally count(const QString &scope, const QString &key, qint64 now,
                        std::chrono::milliseconds window) = 0;
    // Takes back one event of key's open window, counted for something that did not happen.
    virtual void takeBack(const QString &scope, const QString &key, qint64 now) = 0;
    // Sets the key's waitEndsAt.
    virtual void holdBack(const QString &scope, const QString &key, qint64 until) = 0;
    virtual void forget(const QString &scope, const QString &key) = 0;
    // Drops what no longer holds anything back (housekeeping).
    virtual void dropIdle(qint64 now) = 0;
};

// In memory, for the threads of one process.
class MemoryTallyStore : public TallyStore
{
public:
    Tally read(const QString &scope, const QString &key, qint64 now) override;
    Tally count(const QString &scope, const QString &key, qint64 now,
                std::chrono::milliseconds window) override;
    void takeBack(const QString &scope, const QString &key, qint64 now) override;
    void holdBack(const QString &scope, const QString &key, qint64 until) override;
    void forget(const QString &scope, const QString &key) override;
    void dropIdle(qint64 now) override;

private:
    // The tally of key, after dropping the scope's idle ones when it holds very many.
    Tally &entry(const QString &scope, const QString &key, qint64 now);

    QMutex m_mutex;
    QHash<QString, QHash<QString, Tally>> m_scopes;
};

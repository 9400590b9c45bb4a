#pragma once

#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The password hashing of one request, done on worker threads instead of the event loop.
//
// The service runs a request's handler inside a Scope. When the handler needs a hash or a check
// whose result is not known yet, PasswordHasher throws Pending: the request's transaction rolls
// back, the service runs the work on its pool (run()), and then runs the request again from the
// start, this time finding the result here. Outside a Scope PasswordHasher works directly.
class PasswordWork
{
public:
    struct Pending
    {
    };

    class Scope
    {
    public:
        explicit Scope(PasswordWork &work);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        PasswordWork *m_previous;
    };

    // The work of the Scope the calling thread is in, or none.
    static PasswordWork *current();

    // The known result, or records the job and throws Pending.
    QByteArray hash(const QString &password);
    bool verify(const QByteArray &hash, const QString &password);

    bool hasPending() const { return !m_pending.isEmpty(); }
    // Computes every recorded job (call on a worker thread, never beside a Scope on this work).
    void run();

    // Failed sign-ins of the caller's address lately: with any, its turn on the workers comes after
    // those of addresses without (see PasswordTurns).
    int recentFailures() const { return m_recentFailures; }
    void setRecentFailures(int failures) { m_recentFailures = failures; }
    // Whether the request carries a device's proof of an earlier sign-in of the account it names,
    // or comes signed in (a new password saved): its turn then goes before every other (see
    // PasswordTurns).
    bool isProven() const { return m_proven; }
    void setProven(bool proven) { m_proven = proven; }
    // Whose turn it is: the lanes take turns on the workers (see PasswordTurns).
    const QString &lane() const { return m_lane; }
    void setLane(const QString &lane) { m_lane = lane; }

private:
    struct Job
    {
        bool isCheck = false; // else: make a hash of password
        QByteArray hash;
        QString password;
    };

    QList<Job> m_pending;
    bool m_failed = false;
    int m_recentFailures = 0;
    bool m_proven = false;
    QString m_lane;
    QHash<QString, QByteArray> m_hashes;
    QHash<QByteArray, bool> m_verified; // by hash + NUL + password
};

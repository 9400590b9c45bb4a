#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

class QProcess;
class QThread;

// A throw-away PostgreSQL server for the tests: initdb into a temporary folder, started on a free
// loopback port (its socket in that folder), fsync and autovacuum off (the service refreshes the
// statistics it needs itself). Databases are made on one connection that stays open, since each
// new connection costs the server a process start. PostgreSQL refuses to run as root, so
// when the tests do, the server runs as the user "postgres" (or "nobody"). The server dies with
// the test program, also when the program crashes. A server that cannot start fails the test
// program with the reason (no test is skipped).
//
// Clients authenticate with a password that they read from the .pgpass file of the cluster's
// folder (PGPASSFILE is set for the whole test program), as the service does in production.
class PostgresCluster
{
public:
    // The one cluster of this test program, started at its first use, stopped at exit.
    static PostgresCluster &shared();

    PostgresCluster();
    ~PostgresCluster();

    // A new database, empty, or a copy of the database named from (to which nobody may be
    // connected then); its address as the service's --database takes it.
    QString createDatabase(const QString &from = {});
    // The address of an existing database.
    QString url(const QString &database) const;
    quint16 port() const { return m_port; }
    QString user() const { return QStringLiteral("corvana"); }

    // Shuts the server down as an operator's restart does (a fast shutdown: open connections are
    // ended, what was committed stays), and starts it again on the same port; in between the
    // database does not answer.
    void shutDown();
    void startAgain();

    // Stops every process of the server (SIGSTOP) while it lives and lets them go on (SIGCONT) when
    // it ends: a database that takes connections' bytes and answers nothing, as a stalled machine.
    //
    //   { PostgresCluster::Stall stall(PostgresCluster::shared()); … requests meet the stall … }
    class Stall
    {
    public:
        explicit Stall(const PostgresCluster &cluster);
        ~Stall();
        Stall(const Stall &) = delete;
        Stall &operator=(const Stall &) = delete;

    private:
        QList<qint64> m_processes;
    };

private:
    void run(const QStringList &command);
    bool openAdmin();
    // On a free port, or on port when one is given.
    void start(quint16 port = 0);
    void stop();

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_runAs;
    quint16 m_port = 0;
    QProcess *m_server = nullptr;
    int m_databases = 0;
    QThread *m_thread = nullptr; // the one whose connection makes the databases
};

// Which store the service of a test uses: "postgresql" when the test runs with
// CORVANA_TEST_STORE=postgresql (each service test program runs once per store), else "sqlite".
QString testStore();

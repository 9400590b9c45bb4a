#include "postgres_cluster.h"

#include "random_key.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString AdminConnection = QStringLiteral("pg-admin");

[[noreturn]] void cannotStart(const QString &why)
{
    qFatal("PostgreSQL for the tests cannot start: %s", qPrintable(why));
}

// The newest server installed (Debian keeps each major version in its own folder).
QString findServerBin()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &name : names) {
        const QString bin = versions.filePath(name + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/postgres")) &&
            QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    cannotStart(QStringLiteral("no server under /usr/lib/postgresql (scripts/deps.sh installs it)"));
}

// A loopback port that was free a moment ago.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        cannotStart(QStringLiteral("no free loopback port"));
    return probe.serverPort();
}

struct Account
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// The unprivileged account the server runs as when the tests run as root.
std::optional<Account> serverAccount(QString *name)
{
    if (geteuid() != 0)
        return std::nullopt;
    for (const char *candidate : {"postgres", "nobody"}) {
        if (const passwd *pw = getpwnam(candidate)) {
            *name = QString::fromLatin1(candidate);
            return Account{pw->pw_uid, pw->pw_gid};
        }
    }
    cannotStart(QStringLiteral("running as root and neither the user postgres nor nobody exists"));
}

std::optional<Account> g_account;

// Runs in the forked child before exec: drops root when the tests have it, and makes the child
// die with the test program.
void childSetup()
{
    if (g_account) {
        if (setgroups(0, nullptr) != 0 || setgid(g_account->gid) != 0 || setuid(g_account->uid) != 0)
            _exit(126);
    }
    // Set after the change of user, which would clear it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

QProcess *makeProcess(const QString &program, const QStringList &arguments, const QString &log)
{
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log, QIODevice::Append);
    process->setChildProcessModifier(childSetup);
    return process;
}

QString tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return QString::fromUtf8(text.right(2000));
}

QString g_password;

} // namespace

QString testStore()
{
    return qEnvironmentVariable("CORVANA_TEST_STORE", QStringLiteral("sqlite"));
}

PostgresCluster &PostgresCluster::shared()
{
    static PostgresCluster *cluster = [] {
        auto *made = new PostgresCluster;
        // Stopped with the application object; the server also dies with the process.
        qAddPostRoutine([] { delete cluster; });
        return made;
    }();
    return *cluster;
}

PostgresCluster::PostgresCluster()
{
    if (!m_dir.isValid())
        cannotStart(QStringLiteral("no temporary folder"));
    m_bin = findServerBin();
    g_account = serverAccount(&m_runAs);
    if (g_account && chown(QFile::encodeName(m_dir.path()).constData(), g_account->uid, g_account->gid) != 0)
        cannotStart(QStringLiteral("cannot hand the cluster folder to %1").arg(m_runAs));

    // The password reaches the server through a file only it reads, and the clients through a
    // .pgpass file: never through a command line.
    g_password = RandomKey::make();
    const QString pwfile = m_dir.filePath(QStringLiteral("pw"));
    {
        QFile f(pwfile);
        if (!f.open(QIODevice::WriteOnly) || f.write(g_password.toUtf8()) < 0)
            cannotStart(QStringLiteral("cannot write the password file"));
    }
    if (g_account && chown(QFile::encodeName(pwfile).constData(), g_account->uid, g_account->gid) != 0)
        cannotStart(QStringLiteral("cannot hand the password file to %1").arg(m_runAs));
    run({m_bin + QStringLiteral("/initdb"),
         QStringLiteral("--pgdata=") + m_dir.filePath(QStringLiteral("data")),
         QStringLiteral("--username=") + user(), QStringLiteral("--pwfile=") + pwfile,
         QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--encoding=UTF8"),
         QStringLiteral("--no-locale"), QStringLiteral("--no-sync")});
    QFile::remove(pwfile);

    const QString pgpass = QDir(m_dir.path()).filePath(QStringLiteral(".pgpass"));
    {
        QFile f(pgpass);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(QStringLiteral("127.0.0.1:*:*:%1:%2\n").arg(user(), g_password).toUtf8()) < 0)
            cannotStart(QStringLiteral("cannot write the .pgpass file"));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    qputenv("PGPASSFILE", QFile::encodeName(pgpass));
    start();
}

PostgresCluster::~PostgresCluster()
{
    stop();
}

void PostgresCluster::run(const QStringList &command)
{
    const QString log = m_dir.filePath(QStringLiteral("setup.log"));
    std::unique_ptr<QProcess> process(makeProcess(command.first(), command.mid(1), log));
    process->setWorkingDirectory(m_dir.path());
    process->start();
    if (!process->waitForFinished(120000) || process->exitStatus() != QProcess::NormalExit ||
        process->exitCode() != 0)
        cannotStart(QStringLiteral("%1 failed: %2").arg(QFileInfo(command.first()).fileName(), tail(log)));
}

void PostgresCluster::start(quint16 port)
{
    const QString log = m_dir.filePath(QStringLiteral("server.log"));
    m_thread = QThread::currentThread();
    // A port taken between our probe and the server's bind: try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = port != 0 ? port : freePort();
        m_server = makeProcess(
            m_bin + QStringLiteral("/postgres"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-p"),
             QString::number(m_port), QStringLiteral("-k"), m_dir.path(), QStringLiteral("-c"),
             QStringLiteral("listen_addresses=127.0.0.1"), QStringLiteral("-c"), QStringLiteral("fsync=off"),
             QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
             QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
             QStringLiteral("max_connections=300"), QStringLiteral("-c"), QStringLiteral("autovacuum=off")},
            log);
        m_server->setWorkingDirectory(m_dir.path());
        m_server->start();
        if (!m_server->waitForStarted(10000))
            cannotStart(QStringLiteral("postgres does not start: %1").arg(m_server->errorString()));
        for (int waited = 0; waited < 300 && m_server->state() == QProcess::Running; ++waited) {
            // The first connection that opens stays, as the one that creates the databases.
            if (openAdmin())
                return;
            // A server that exits (a taken port) ends the wait at once.
            if (m_server->waitForFinished(100))
                break;
        }
        m_server->waitForFinished(5000);
        const bool portTaken = tail(log).contains(QStringLiteral("could not bind"));
        delete m_server;
        m_server = nullptr;
        if (!portTaken)
            cannotStart(QStringLiteral("postgres is not ready: %1").arg(tail(log)));
    }
    cannotStart(QStringLiteral("no port could be bound: %1").arg(tail(log)));
}

PostgresCluster::Stall::Stall(const PostgresCluster &cluster)
{
    const qint64 server = cluster.m_server ? cluster.m_server->processId() : 0;
    if (server <= 0)
        qFatal("the PostgreSQL server of the tests does not run");
    // The server and the processes it started (one per connection, and its helpers).
    m_processes << server;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == server)
            m_processes << pid;
    }
    for (const qint64 pid : std::as_const(m_processes))
        ::kill(pid_t(pid), SIGSTOP);
}

PostgresCluster::Stall::~Stall()
{
    for (const qint64 pid : std::as_const(m_processes))
        ::kill(pid_t(pid), SIGCONT);
}

void PostgresCluster::shutDown()
{
    if (!m_server)
        qFatal("the PostgreSQL server of the tests does not run");
    if (QSqlDatabase::contains(AdminConnection)) {
        QSqlDatabase::database(AdminConnection, false).close();
        QSqlDatabase::removeDatabase(AdminConnection);
    }
    ::kill(pid_t(m_server->processId()), SIGINT);
    if (!m_server->waitForFinished(60000))
        qFatal("the PostgreSQL server of the tests does not shut down");
    delete m_server;
    m_server = nullptr;
}

void PostgresCluster::startAgain()
{
    start(m_port);
}

void PostgresCluster::stop()
{
    if (!m_server)
        return;
    if (QSqlDatabase::contains(AdminConnection)) {
        QSqlDatabase::database(AdminConnection, false).close();
        QSqlDatabase::removeDatabase(AdminConnection);
    }
    // An immediate shutdown: open connections are ended, and nothing is written back, since the
    // cluster's folder is removed next.
    ::kill(pid_t(m_server->processId()), SIGQUIT);
    if (!m_server->waitForFinished(15000)) {
        m_server->kill();
        m_server->waitForFinished(5000);
    }
    delete m_server;
    m_server = nullptr;
}

bool PostgresCluster::openAdmin()
{
    QSqlDatabase db = QSqlDatabase::contains(AdminConnection)
                          ? QSqlDatabase::database(AdminConnection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), AdminConnection);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(m_port);
    db.setUserName(user());
    db.setDatabaseName(QStringLiteral("postgres"));
    return db.open();
}

QString PostgresCluster::createDatabase(const QString &from)
{
    // Each connection costs the server a process start, so the databases are made on one that
    // stays open (a connection serves the thread that opened it: the program's main thread).
    if (QThread::currentThread() != m_thread)
        qFatal("the tests' databases are made on the thread that started the cluster");
    const QString database = QStringLiteral("test_%1").arg(++m_databases);
    // A copy by files is the cheaper: the other strategy writes each page of the copy into the
    // write-ahead log.
    const QString sql =
        from.isEmpty()
            ? QStringLiteral("CREATE DATABASE %1").arg(database)
            : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(database, from);
    QSqlDatabase db = QSqlDatabase::database(AdminConnection, false);
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        // The connection may have been ended by a test (tests end connections to see the service
        // reconnect): open it again, once.
        q = QSqlQuery();
        db.close();
        if (!openAdmin())
            cannotStart(QStringLiteral("cannot connect: %1").arg(db.lastError().text()));
        q = QSqlQuery(db);
        if (!q.exec(sql))
            cannotStart(QStringLiteral("cannot create a database: %1").arg(q.lastError().text()));
    }
    return url(database);
}

QString PostgresCluster::url(const QString &database) const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user()).arg(m_port).arg(database);
}

/*
 * Turns the program's arguments into a Config. QCommandLineParser reads the options, and
 * fromArguments then checks each value and the pairs that must or must not go together. On any
 * fault, or on --help, it returns nothing and leaves a message for the user in error.
 * postgresAddress gives the shared-database address with the request time-out added, and
 * defaultDataDir gives the data folder used when --data is absent.
 */
#include "config.h"

#include "store/postgres_database.h"

#include <QCommandLineParser>
#include <QStandardPaths>

std::optional<Config> Config::fromArguments(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Corvana reference service"));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Listen address (port 0 picks a free port)."),
                                    QStringLiteral("HOST:PORT"));
    const QCommandLineOption publicUrl(QStringLiteral("public-url"),
                                       QStringLiteral("Public base address used in links."),
                                       QStringLiteral("URL"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QStringLiteral("TLS certificate (PEM)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("TLS private key (PEM)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption pageSize(QStringLiteral("page-size"), QStringLiteral("Records per page."),
                                      QStringLiteral("N"));
    const QCommandLineOption outbox(QStringLiteral("outbox"),
                                    QStringLiteral("Write SMS and e-mail messages to the outbox folder."));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("PostgreSQL database shared by several instances, instead of SQLite in the data "
                       "folder. The password comes from PGPASSWORD or ~/.pgpass."),
        QStringLiteral("postgresql://user@host:port/name"));
    const QCommandLineOption liftCodeLock(
        QStringLiteral("lift-code-lock"),
        QStringLiteral(
            "Lift the lock that wrong codes put on the reset codes of the manager with this e-mail "
            "address or phone number, and on a phone number's registration codes; then exit."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption resetPassword(
        QStringLiteral("reset-password"),
        QStringLiteral("Set the password of the manager with this e-mail address to the first line of "
                       "standard input and end their sign-ins; then exit."),
        QStringLiteral("EMAIL"));
    // Every option must be added before parse, or parse refuses it as unknown.
    parser.addOptions(
        {data, listen, publicUrl, tlsCert, tlsKey, pageSize, outbox, database, liftCodeLock, resetPassword});
    // parse fails on an unknown option or an option missing its value; errorText names which one.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // --help yields no config and hands the help text back through error, the same way a fault
    // message is returned.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }

    Config config;
    // Without --data the data folder is a folder of the service under the user's generic data
    // location.
    config.dataDir = parser.isSet(data) ? parser.value(data) : defaultDataDir();
    if (parser.isSet(listen)) {
        const QString value = parser.value(listen);
        // The last colon is used so that an IPv6 address keeps its own colons: "[::1]:8080" gives
        // the host "[::1]" and the port 8080, and the brackets are then stripped to "::1".
        const qsizetype colon = value.lastIndexOf(u':');
        bool portOk = false;
        // Without any colon the port stays 0 with portOk false, so the check below refuses the
        // value.
        const uint port = colon < 0 ? 0 : value.mid(colon + 1).toUInt(&portOk);
        QString host = value.left(colon);
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        // setAddress reads only literal addresses, so the name "localhost" is turned into its IPv4
        // loopback first.
        if (host == u"localhost")
            host = QStringLiteral("127.0.0.1");
        if (colon < 0 || !portOk || port > 65535 || !config.host.setAddress(host)) {
            *error = QStringLiteral("--listen expects HOST:PORT, got %1").arg(value);
            return std::nullopt;
        }
        config.port = quint16(port);
    }
    config.publicUrl = parser.value(publicUrl);
    config.tlsCert = parser.value(tlsCert);
    config.tlsKey = parser.value(tlsKey);
    // Certificate and key come as a pair: giving only one of them is refused.
    if (config.tlsCert.isEmpty() != config.tlsKey.isEmpty()) {
        *error = QStringLiteral("--tls-cert and --tls-key go together");
        return std::nullopt;
    }
    // This also checks the default host when --listen is absent; that default is loopback, so
    // running with no options passes.
    if (!config.usesTls() && !config.host.isLoopback()) {
        *error =
            QStringLiteral("plain HTTP is only offered on a loopback address; give --tls-cert and --tls-key");
        return std::nullopt;
    }
    // The value must read as a whole number of at least 1: "0", "-5" and "ten" are all refused.
    if (parser.isSet(pageSize)) {
        bool ok = false;
        config.pageSize = parser.value(pageSize).toInt(&ok);
        if (!ok || config.pageSize < 1) {
            *error = QStringLiteral("--page-size expects a positive number");
            return std::nullopt;
        }
    }
    config.outbox = parser.isSet(outbox);
    // The address is checked here so that a bad one fails at start. The raw text is kept, and
    // postgresAddress parses it again later.
    if (parser.isSet(database)) {
        if (!PostgresAddress::parse(parser.value(database), error))
            return std::nullopt;
        config.database = parser.value(database);
    }
    config.liftCodeLockOf = parser.value(liftCodeLock);
    config.resetPasswordOf = parser.value(resetPassword);
    // Each operator command runs alone and then the program exits, so asking for both is refused.
    if (!config.liftCodeLockOf.isEmpty() && !config.resetPasswordOf.isEmpty()) {
        *error = QStringLiteral("--lift-code-lock and --reset-password are run one at a time");
        return std::nullopt;
    }
    return config;
}

PostgresAddress Config::postgresAddress() const
{
    // require expects database to be set. The statement time-out equals requestTimeout, so on a
    // shared database a statement, lock wait or idle transaction lasts no longer than a request
    // may.
    PostgresAddress address = PostgresAddress::require(database);
    address.statementTimeout = requestTimeout;
    return address;
}

QString Config::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/corvana-service");
}

/*
 * Parses the arguments into a Config. When operator commands are asked for, it runs them on the
 * standard streams instead of serving. Otherwise it starts the Service and runs the event loop
 * until SignalWatcher asks to stop. Bad arguments exit with 2, and failures to start exit with 1.
 */
#include "accounts/operator_commands.h"
#include "config.h"
#include "protocol/service_error.h"
#include "service.h"
#include "signal_watcher.h"

#include <cstdio>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvana-service"));

    // Filled by Config::fromArguments or by Service::start with the reason for a failure.
    QString error;
    const std::optional<Config> config = Config::fromArguments(app.arguments(), &error);
    if (!config) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    // Operator commands return their own exit code; the service is never started then.
    if (OperatorCommands::asked(*config)) {
        QTextStream in(stdin);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return OperatorCommands::run(*config, in, out, err);
    }
    try {
        Service service(*config);
        if (!service.start(&error)) {
            QTextStream(stderr) << "cannot listen: " << error << Qt::endl;
            return 1;
        }
        SignalWatcher watcher;
        QObject::connect(&watcher, &SignalWatcher::stopRequested, &app, &QCoreApplication::quit);
        QTextStream(stdout) << "listening on " << service.baseUrl().toString() << Qt::endl;
        return app.exec();
    } catch (const ServiceError &e) {
        QTextStream(stderr) << "cannot start: " << e.message() << Qt::endl;
        return 1;
    }
}

#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

// The corvana-service program as a child process on a free loopback port, for tests that kill an
// instance. Its standard error is the test's. Killed (SIGKILL) when destroyed.
class ServiceProcess
{
public:
    explicit ServiceProcess(QStringList arguments);
    ~ServiceProcess();

    // Starts the program and answers its base address; an invalid one when it did not start
    // (error() tells why).
    QUrl start();
    // Asks the program to stop (SIGTERM) and waits until it has: whether it ended cleanly (error()
    // tells why not, e.g. a sanitizer's finding on its way out).
    bool stop();
    void kill();
    QString error() const { return m_error; }

private:
    QStringList m_arguments;
    QProcess m_process;
    QString m_error;
};

#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

// The corvana-service program as a child process on a free loopback port, for tests that kill an
// instance. Killed (SIGKILL) when destroyed.
class ServiceProcess
{
public:
    explicit ServiceProcess(QStringList arguments);
    ~ServiceProcess();

    // Starts the program and answers its base address; an invalid one when it did not start
    // (error() tells why).
    QUrl start();
    void kill();
    QString error() const { return m_error; }

private:
    QStringList m_arguments;
    QProcess m_process;
    QString m_error;
};

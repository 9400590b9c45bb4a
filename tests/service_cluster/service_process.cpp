/*
 * Runs the service program as a child process on a loopback address and manages its lifetime.
 * start() launches it and reads the address it announces. stop() asks it to end and judges how it
 * ended. kill() forces it down and is also what the destructor calls. When start() or stop()
 * fails, it leaves a reason in m_error for error() to report.
 */
#include "service_process.h"

#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

ServiceProcess::ServiceProcess(QStringList arguments) : m_arguments(std::move(arguments))
{
    // Its standard error goes to the test's: what it reports (a sanitizer's findings among them)
    // shows with the test's output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The service dies with the test program, also when the program crashes or is stopped.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

ServiceProcess::~ServiceProcess()
{
    kill();
}

QUrl ServiceProcess::start()
{
    // Port 0 lets the system pick a free port. The service must then announce the address it got
    // on its first standard-output line, which is why start waits for readable output rather than
    // only for the process.
    m_process.start(QStringLiteral(CORVANA_SERVICE_EXE),
                    m_arguments + QStringList{"--listen", "127.0.0.1:0"});
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(20000)) {
        m_error = QStringLiteral("the service did not start: %1").arg(m_process.errorString());
        return {};
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    const auto match =
        QRegularExpression(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$")).match(line);
    if (!match.hasMatch())
        m_error = QStringLiteral("unexpected first line: %1").arg(line);
    return match.hasMatch() ? QUrl(match.captured(1)) : QUrl();
}

bool ServiceProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("the service was not running");
        return false;
    }
    m_process.terminate();
    // After 30 s the process is killed, so stop never leaves a running child behind even when it
    // reports failure.
    if (!m_process.waitForFinished(30000)) {
        kill();
        m_error = QStringLiteral("the service did not stop within 30 s");
        return false;
    }
    if (m_process.exitStatus() != QProcess::NormalExit) {
        m_error = QStringLiteral("the service crashed on its way out (its standard error above tells why)");
        return false;
    }
    if (m_process.exitCode() != 0) {
        m_error = QStringLiteral("the service ended with exit code %1 (its standard error above tells why)")
                      .arg(m_process.exitCode());
        return false;
    }
    return true;
}

void ServiceProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

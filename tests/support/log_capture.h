#pragma once

#include <mutex>
#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>

// The service's own log lines of one category, debug ones included, as they are written (by any
// thread) while it lives; the earlier handler and filter come back when it ends. One at a time,
// made before the service it listens to and ended after it.
//
//   LogCapture log("corvana.ledger.upgrade");
//   TestService service;
//   for (const QString &line : log.lines()) …
class LogCapture
{
public:
    explicit LogCapture(const QByteArray &category);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
    QLoggingCategory::CategoryFilter m_previousFilter = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

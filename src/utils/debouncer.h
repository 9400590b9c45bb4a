#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QTimer;

// Debounces actions keyed by a text tag. Each call with a tag restarts that tag's timer and replaces its
// pending action, so only the last call's action runs, once the delay has passed without another call.
// With a `maxWait`, a burst of calls is not postponed past that time after its first call: the action
// then runs although calls keep coming, and the next call starts a new burst.
class Debouncer : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit Debouncer(QObject *parent = nullptr);

    // With a `context`, the action is dropped when the context is destroyed before it runs. A zero
    // `maxWait` lets calls postpone the action for as long as they come.
    void debounce(const QString &tag, std::chrono::milliseconds delay, Action action,
                  const QObject *context = nullptr,
                  std::chrono::milliseconds maxWait = std::chrono::milliseconds::zero());

    bool isPending(const QString &tag) const;
    // Runs the pending action of `tag` now (nothing when none is pending).
    void flush(const QString &tag);
    // Runs every pending action now, the one due first first.
    void flushAll();
    void cancel(const QString &tag);
    void cancelAll();

private:
    struct Pending
    {
        QTimer *timer = nullptr;
        // When the burst's `maxWait` ends (forever without one).
        QDeadlineTimer latest{QDeadlineTimer::Forever};
        Action action;
        bool hasContext = false;
        QPointer<const QObject> context;
    };

    Pending take(const QString &tag);
    static void run(Pending pending);

    QHash<QString, Pending> m_pending;
};

#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into the signal `stopRequested` on the event loop (self-pipe).
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void stopRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

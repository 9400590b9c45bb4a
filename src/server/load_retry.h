#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

// Tries a page's failed load again while the push channel stays open (a load refused or lost on
// its way, say): after a delay that doubles with each failure in a row, from kFirstDelay up to
// kLongestDelay, and at once when the page holding it is shown again or the service answers another
// request of the program (kAnswerSpacing after its last try at the earliest: two loads that keep
// failing with an answer of the service do not set each other off).
// While the channel is down nothing is tried: its reconnection loads the pages again.
class LoadRetry : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstDelay{1000};
    static constexpr std::chrono::milliseconds kLongestDelay{30000};
    static constexpr std::chrono::milliseconds kAnswerSpacing{1000};

    // `load` starts the load again.
    explicit LoadRetry(std::function<void()> load, QObject *parent);
    ~LoadRetry() override;

    // The load failed: it is tried again later.
    void failed();
    // The load was answered: nothing waits, and the next failure waits kFirstDelay again.
    void answered();
    // The load starts again by other means (a reconnection, another month): nothing waits.
    void cancel();
    // The page whose showing again tries at once; by default the nearest widget among the parents.
    void watchShown(QObject *page);

    // Tests shorten the delays of the failures from now on.
    static void setDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retryNow();

    std::function<void()> m_load;
    QTimer m_timer;
    QPointer<QObject> m_holder;
    int m_failures = 0;
    bool m_waiting = false;
    // Since the last try.
    QElapsedTimer m_sinceTry;
};

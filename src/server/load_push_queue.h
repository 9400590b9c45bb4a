#pragma once

#include "utils/observable.h"
#include "utils/record_changes.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// The loads of a page that keeps lists of its own, and the pushes that reach those lists.
//
// While the loads run, pushes wait and are applied in arrival order once the loads have ended, so a
// reply that left the service before a push never overwrites the pushed record. After the push
// channel has reconnected and reloaded the global lists, the loads run again through the queue, so
// records written while the channel was down are shown too. A run in which a load failed runs again
// by itself while the channel stays open (`LoadRetry`). Each run gets a context of its own; starting a
// new run drops the running one, whose replies then never arrive.
class LoadRetry;

class LoadPushQueue : public QObject
{
    Q_OBJECT
public:
    // Starts every load of the page with `context` as the requests' context and returns their
    // completion (finished once all of them have ended, successfully or not).
    using Loads = std::function<QFuture<void>(QObject *context)>;

    explicit LoadPushQueue(Loads loads, QObject *parent = nullptr);
    ~LoadPushQueue() override;

    // Starts the loads (again).
    void load();
    // Runs `apply` now, or once the running loads have ended.
    void push(std::function<void()> apply);
    // Hands each pushed record of `changes` that has an "_id" to `apply`, through `push`, for as long
    // as the queue lives.
    template<typename Record, typename Apply> void follow(RecordChanges<Record> &changes, Apply apply)
    {
        changes.listen(this, [this, apply](const QList<std::shared_ptr<Record>> &changed) {
            push([changed, apply] {
                for (const std::shared_ptr<Record> &record : changed) {
                    if (!recordId(*record).isEmpty())
                        apply(record);
                }
            });
        });
    }

    // The error callback of the loads of a run: a load that fails leaves the run not loaded.
    std::function<void()> onLoadError();

    // True from the start of a run to its end.
    Observable<bool> &loading() { return m_loading; }
    // Whether the last run ended with every load answered: false while a run is under way and after
    // one in which a load failed. What is computed from the lists is known only while this holds.
    Observable<bool> &isLoaded() { return m_loaded; }
    // Whether the last run failed and no run is under way: what the page shows then is that it awaits
    // the service, never an empty list. False before the first run has ended.
    bool awaitsService() const { return !m_loading.value() && m_runFailed; }
    // The page whose showing again runs a failed run at once (when the queue's parents hold none).
    void retryWhenShown(QObject *page);
    qsizetype heldCount() const { return m_held.size(); }

private:
    void finish();

    Loads m_loads;
    LoadRetry *m_retry;
    std::unique_ptr<QObject> m_runContext;
    QList<std::function<void()>> m_held;
    Observable<bool> m_loading{false};
    Observable<bool> m_loaded{false};
    bool m_runFailed = false;
};

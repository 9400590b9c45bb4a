#include "server/load_push_queue.h"

#include "server/load_retry.h"
#include "server/push_channel.h"
#include "server/request_call.h"

LoadPushQueue::LoadPushQueue(Loads loads, QObject *parent)
    : QObject(parent), m_loads(std::move(loads)), m_retry(new LoadRetry([this] { load(); }, this))
{
    connect(&socketChannel(), &PushChannel::listsReloaded, this, &LoadPushQueue::load);
}

LoadPushQueue::~LoadPushQueue() = default;

void LoadPushQueue::load()
{
    // The old run's requests end with their context and report nothing.
    m_runContext = std::make_unique<QObject>();
    m_retry->cancel();
    m_runFailed = false;
    m_loaded.set(false);
    m_loading.set(true);
    whenFinished(m_loads(m_runContext.get()), m_runContext.get(), [this] { finish(); });
}

std::function<void()> LoadPushQueue::onLoadError()
{
    // Called only for the running run: a dropped run's requests report nothing.
    return [this] { m_runFailed = true; };
}

void LoadPushQueue::push(std::function<void()> apply)
{
    if (m_loading.value())
        m_held.append(std::move(apply));
    else
        apply();
}

void LoadPushQueue::finish()
{
    // Pushes applied here may arrive in their turn; they wait behind the held ones.
    while (!m_held.isEmpty())
        m_held.takeFirst()();
    if (m_runFailed)
        m_retry->failed();
    else
        m_retry->answered();
    m_loaded.set(!m_runFailed);
    m_loading.set(false);
}

void LoadPushQueue::retryWhenShown(QObject *page)
{
    m_retry->watchShown(page);
}

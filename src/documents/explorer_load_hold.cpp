/*
 * Runs a load made by the given function and, while it runs, holds pushed actions, applying them
 * in arrival order once the load's future has finished; when no load runs, a push applies at once.
 */
#include "documents/explorer_load_hold.h"

#include "server/request_call.h"

ExplorerLoadHold::ExplorerLoadHold(Loads loads, QObject *parent) : QObject(parent), m_loads(std::move(loads))
{}

ExplorerLoadHold::~ExplorerLoadHold() = default;

void ExplorerLoadHold::load()
{
    m_runContext = std::make_unique<QObject>();
    m_loading = true;
    whenFinished(m_loads(m_runContext.get()), m_runContext.get(), [this] { finish(); });
}

void ExplorerLoadHold::push(std::function<void()> apply)
{
    if (m_loading)
        m_held.append(std::move(apply));
    else
        apply();
}

void ExplorerLoadHold::finish()
{
    while (!m_held.isEmpty())
        m_held.takeFirst()();
    m_loading = false;
}

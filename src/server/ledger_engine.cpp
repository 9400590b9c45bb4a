/*
 * Keeps the ledger rows of every month the session's pages show and feeds each pushed frame of
 * entries into them once. Frames arrive through the ledger changes and are filtered by their
 * highest "ledger_seq" in isNewFrame, then applied to each attached view in applyFrame. A
 * MonthLoader attaches its view and brackets each load with beginLoad and then finishLoad or
 * dropLoad. Frames pushed during the load are applied to the shown rows and also held for replay
 * onto the answer. A loader may instead reuse rows already shown through shareShown.
 */
#include "server/ledger_engine.h"

#include "server/month_loader.h"
#include "server/push_channel.h"
#include "utils/global_state.h"

#include <limits>

LedgerEngine &LedgerEngine::session()
{
    static LedgerEngine *engine = new LedgerEngine;
    return *engine;
}

LedgerEngine::LedgerEngine() : m_floor(std::numeric_limits<qint64>::min())
{
    ledgerChanges().listen(this, [this](const LedgerRows::Records &frame) { applyFrame(frame); });
    // Each state change advances the turn, so views loaded in an earlier turn can no longer be
    // shared until they load again.
    socketChannel().state().listen(this, [this] { ++m_channelTurn; });
}

LedgerEngine::View &LedgerEngine::attach(MonthLoader *loader)
{
    auto *view = new View;
    view->loader = loader;
    m_views.append(view);
    return *view;
}

void LedgerEngine::detach(MonthLoader *loader)
{
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        if (m_views.at(i)->loader == loader) {
            // Only the first view of that loader is removed, with its held frames.
            delete m_views.takeAt(i);
            return;
        }
    }
}

bool LedgerEngine::isNewFrame(const LedgerRows::Records &frame)
{
    // A new session token starts the frame numbers afresh.
    if (sessionToken() != m_session) {
        m_session = sessionToken();
        m_seen.clear();
        m_floor = std::numeric_limits<qint64>::min();
    }
    // The frame's number is its highest "ledger_seq"; entries without one are ignored.
    std::optional<qint64> seq;
    for (const std::shared_ptr<LedgerModel> &entry : frame) {
        if (entry && entry->ledgerSeq && (!seq || *entry->ledgerSeq > *seq))
            seq = entry->ledgerSeq;
    }
    if (!seq)
        return true;
    // Once a number has been evicted, it becomes the floor. With kRemembered at 1024, after 1025
    // distinct numbers the smallest leaves, and any later frame at or below it is refused.
    if (*seq <= m_floor || !m_seen.insert(*seq).second)
        return false;
    while (m_seen.size() > kRemembered) {
        m_floor = *m_seen.begin();
        m_seen.erase(m_seen.begin());
    }
    return true;
}

void LedgerEngine::applyFrame(const LedgerRows::Records &frame)
{
    if (frame.isEmpty() || !isNewFrame(frame))
        return;
    // A page may close while another one hears of its change: walk a copy.
    const QList<View *> views = m_views;
    for (View *view : views) {
        // A loader's takeChange may detach views, so a view gone since the copy is skipped.
        if (!m_views.contains(view))
            continue;
        // A loading view still updates the rows it shows; the held copy is replayed onto the
        // load's answer.
        if (view->loading)
            view->held.append(frame);
        const LedgerRowsChange change = view->rows.apply(frame);
        if (!change.isEmpty())
            view->loader->takeChange(change);
    }
}

void LedgerEngine::beginLoad(View &view)
{
    view.loading = true;
    view.held.clear();
    view.channelTurn = session().m_channelTurn;
}

void LedgerEngine::finishLoad(View &view, const LedgerRows::Window &window, LedgerRows::Records records,
                              std::optional<qint64> readSeq)
{
    // The answer's records are the load's alone: their balances move in place.
    view.rows.reset(window, std::move(records), true, readSeq);
    // In arrival order; a frame the answer counts already changes nothing.
    for (const LedgerRows::Records &frame : std::exchange(view.held, {}))
        view.rows.apply(frame);
    view.loading = false;
}

void LedgerEngine::dropLoad(View &view)
{
    view.held.clear();
    view.loading = false;
}

bool LedgerEngine::shareShown(View &view, const LedgerRows::Window &window)
{
    // Without the push channel a month shown may have missed entries.
    if (socketChannel().state().value() != PushChannel::State::connected)
        return false;
    // The view itself first: the month chosen again is the one it shows.
    QList<View *> views = session().m_views;
    views.removeOne(&view);
    views.prepend(&view);
    for (View *other : std::as_const(views)) {
        const LedgerRows::Window &shown = other->rows.window();
        if (other->loading || other->channelTurn != session().m_channelTurn || !other->rows.isValid() ||
            !other->loader->isLoaded().value() || other->loader->m_query != view.loader->m_query ||
            other->loader->m_idVariable != view.loader->m_idVariable || shown.record != window.record ||
            shown.start != window.start || shown.end != window.end)
            continue;
        // The view already shows this window: it keeps its rows and loads nothing.
        if (other == &view)
            return true;
        // share marks the other's keys unowned too, so neither list moves a shared record in
        // place.
        view.rows = other->rows.share();
        view.channelTurn = other->channelTurn;
        view.held.clear();
        view.loading = false;
        return true;
    }
    return false;
}

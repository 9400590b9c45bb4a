#pragma once

#include "server/ledger_rows.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <set>

class MonthLoader;

// One month shown by a page: its rows, and the frames pushed during its running load.
struct LedgerView
{
    MonthLoader *loader = nullptr;
    LedgerRows rows;
    bool loading = false;
    QList<LedgerRows::Records> held;
    // The push channel's turn (LedgerEngine) in which the rows were last loaded: rows loaded before
    // the channel last dropped or came back may have missed pushes until they are loaded again.
    quint64 channelTurn = 0;
};

// The ledger rows of every month the session's pages show, and the one place that takes the pushed
// ledger entries into them. Each frame of pushed entries is taken once, whatever number of pages
// shows rows and however often the frame arrives (a write's frame is known by its "ledger_seq"), in
// one ordered pass over each month's rows (LedgerRows). Pages observe their month (MonthLoader) and
// do no ledger arithmetic of their own.
//
// A month that is loading keeps showing its rows, which keep taking pushes; the frames that arrive
// meanwhile are kept for the load and taken into its answer when it comes, where "ledger_seq" tells
// which of them the answer counts already, so that a load is never repeated for a push. A month that
// another page shows, loaded and current, is not loaded again: a page that chooses it takes a copy of
// those rows (switching between pages of one record shows its month at once).
//
// The frames' numbers belong to the signed-in session: they are forgotten when the session token
// changes. Only the most recent numbers are remembered (kRemembered), so memory stays bounded
// however long a session lasts.
class LedgerEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr std::size_t kRemembered = 1024;

    // The session's engine.
    static LedgerEngine &session();

    // Takes one frame of pushed ledger entries into every month shown (the push channel's ledger
    // route hands each frame here through the ledger changes).
    void applyFrame(const LedgerRows::Records &frame);

    // Whether a frame is new to the session: one without a number is; one with a number is the
    // first time only.
    bool isNewFrame(const LedgerRows::Records &frame);
    // How many frame numbers are remembered (at most kRemembered).
    std::size_t rememberedCount() const { return m_seen.size(); }

private:
    friend class MonthLoader;
    using View = LedgerView;

    LedgerEngine();
    View &attach(MonthLoader *loader);
    void detach(MonthLoader *loader);
    // From now on the frames pushed are kept for the load's answer as well.
    static void beginLoad(View &view);
    // The load's answer replaces the rows; the frames kept for it are taken into them. `readSeq`:
    // the last write the answer read past (LedgerRows::reset).
    static void finishLoad(View &view, const LedgerRows::Window &window, LedgerRows::Records records,
                           std::optional<qint64> readSeq);
    static void dropLoad(View &view);
    // Whether the view itself or another page shows the window through the same filter, loaded and
    // kept current (its latest load answered, none running, the push channel open, and open since that
    // load began): the view then keeps its rows, or takes a copy of the other's, instead of loading
    // them.
    static bool shareShown(View &view, const LedgerRows::Window &window);

    QList<View *> m_views;
    // Counts the push channel's changes of state.
    quint64 m_channelTurn = 0;
    QString m_session;
    std::set<qint64> m_seen;
    qint64 m_floor;
};

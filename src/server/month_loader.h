#pragma once

#include "records/ledger_model.h"
#include "server/ledger_rows.h"
#include "utils/observable.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class LoadRetry;
struct LedgerView;

// A page's view of the ledger records of one record in one calendar month, loaded with a filter of
// the caller's: `query` binds "@startdate" and "@enddate" (the month's local midnights in
// milliseconds) and the record's "_id" under `idVariable`. The rows themselves are the session's
// LedgerEngine's, which takes every pushed ledger entry into them (the entry itself, and the
// balances of the rows after it); the page reads them and does no ledger arithmetic.
//
// Loads may overlap (a quick change of month): only the reply to the latest one is taken, and
// `isLoading` stays set until it arrives. The rows shown stay (and keep taking pushes) until the
// reply replaces them; pushes during a load are taken into its reply, never load again. A failed
// load keeps the rows of the previous one and is tried again while the push channel stays open
// (`LoadRetry`). The month loads again after a reconnection of the push channel (pushes may have been
// missed meanwhile). Replies arriving after the loader is gone do nothing.
class MonthLoader : public QObject
{
    Q_OBJECT
public:
    using Records = LedgerRows::Records;

    MonthLoader(QString query, QString idVariable, QString recordId, QObject *parent = nullptr);
    ~MonthLoader() override;

    // Local midnight of the 1st of `date`'s month and of the 1st of the next month.
    static QDateTime monthStartOf(const QDateTime &date);
    static QDateTime monthEndOf(const QDateTime &date);

    // The month chosen (loading or shown).
    const QDateTime &monthStart() const { return m_monthStart; }
    const QDateTime &monthEnd() const { return m_monthEnd; }
    // The rows shown, in the ledger's order (oldest first).
    const Records &records() const;
    Observable<bool> &isLoading() { return m_loading; }
    // Whether the rows are the reply to the latest load (and the pushes since): false from the start
    // of a load until its reply, and after it failed. What is computed from the rows is known only
    // while this holds.
    Observable<bool> &isLoaded() { return m_loaded; }
    // Whether the rows are the chosen month's (a load of it has answered): false before that and
    // while only an earlier month's rows are held (its load failed). A list shows no row and no
    // "no data" then, only that it awaits the service.
    bool holdsMonth() const;
    // Whether the chosen month's latest load failed and no rows of that month are held: what a list
    // shows then is that it awaits the service. Never before a load has failed, so a page that opens
    // while the service is there shows its spinner, then its rows, and never this.
    bool awaitsService() const { return m_failed && !holdsMonth(); }

    // Shows the month of `date` and loads it; a month another page shows, loaded and kept current
    // (LedgerEngine), shows at once without a load, and the month whose load is running waits for it.
    void setMonth(const QDateTime &date);
    // Loads the shown month again.
    void load();
    // The page whose showing again loads a failed month at once (when the loader's parents hold none).
    void retryWhenShown(QObject *page);

Q_SIGNALS:
    // A load has started (`load` announces it before it sends anything), or a month is taken from
    // another page (followed at once by `answered`).
    void loadStarted();
    // The latest load's reply has replaced the rows.
    void answered();
    // A push has changed the rows shown.
    void pushed(const LedgerRowsChange &change);
    // The rows have changed, by a reply or a push (after `answered` or `pushed`).
    void loaded();
    // The latest load failed; the rows are those shown before.
    void failed();

private:
    friend class LedgerEngine;
    void takeChange(const LedgerRowsChange &change);

    QString m_query;
    QString m_idVariable;
    QString m_recordId;
    QDateTime m_monthStart;
    QDateTime m_monthEnd;
    Observable<bool> m_loading{false};
    Observable<bool> m_loaded{false};
    bool m_failed = false; // the latest load failed
    LoadRetry *m_retry;
    quint64 m_sequence = 0;
    LedgerView *m_view;
};

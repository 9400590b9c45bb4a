#pragma once

#include "records/ledger_model.h"
#include "utils/observable.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// The ledger records of one record in one calendar month, loaded with a filter of the caller's:
// `query` binds "@startdate" and "@enddate" (the month's local midnights in milliseconds) and the
// record's "_id" under `idVariable`. Loads may overlap (a quick change of month, a push during a
// load): only the reply to the latest one is taken, and `isLoading` stays set until it arrives.
// A failed load keeps the records of the previous one. Replies arriving after the loader is gone do
// nothing.
class MonthLoader : public QObject
{
    Q_OBJECT
public:
    using Records = QList<std::shared_ptr<LedgerModel>>;

    MonthLoader(QString query, QString idVariable, QString recordId, QObject *parent = nullptr);

    // Local midnight of the 1st of `date`'s month and of the 1st of the next month.
    static QDateTime monthStartOf(const QDateTime &date);
    static QDateTime monthEndOf(const QDateTime &date);

    const QDateTime &monthStart() const { return m_monthStart; }
    const QDateTime &monthEnd() const { return m_monthEnd; }
    const Records &records() const { return m_records; }
    Observable<bool> &isLoading() { return m_loading; }

    // Shows the month of `date` and loads it.
    void setMonth(const QDateTime &date);
    // Loads the shown month again.
    void load();

    // Takes pushed ledger records into the shown month without loading it: each record's entry is
    // added to the month (it is the record's and dated in the month), or removed when archived,
    // and the running balances of the shown entries after it (date, "created_at", key) move by
    // what it adds to their endpoints in their currency; then `loaded` is emitted once, and only
    // when a shown entry changed. A record shown already (a push repeated, or one a load answered
    // already) moves nothing. While a load runs, the month is loaded again when it ends instead,
    // since its answer may or may not count the records.
    void applyPushed(const Records &pushed);
    // Whether `pushed` (its "_id" and whether it is archived) is pushed for the first time since the
    // latest load answered; remembers it. An entry outside the month moves the shown balances once
    // however often it is pushed.
    bool isNewPush(const LedgerModel &pushed);

Q_SIGNALS:
    // A load has started (`load` announces it before it sends anything).
    void loadStarted();
    // The latest load, or a push taken in place, has replaced the records.
    void loaded();
    // The latest load failed; the records are those of an earlier load.
    void failed();

private:
    // Takes one pushed record into the records; whether a shown entry changed.
    bool takePushed(const std::shared_ptr<LedgerModel> &entry);

    QString m_query;
    QString m_idVariable;
    QString m_recordId;
    QDateTime m_monthStart;
    QDateTime m_monthEnd;
    Records m_records;
    Observable<bool> m_loading{false};
    quint64 m_sequence = 0;
    bool m_loadAgain = false;
    QHash<QString, bool> m_pushedSinceLoad; // "_id" -> archived
};

#pragma once

#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

class LoadPushQueue;
struct LedgerModel;

// The state the two yearly charts share: the ledger records of one year, loaded through one
// condition with "startdate" and "enddate" and the chart's own variables, and kept current from the
// pushed ledger records: a pushed record the chart's condition takes replaces its copy or joins the
// list, one it no longer takes leaves, and pushes of other years or accounts change nothing and load
// nothing. Pushes that arrive during a load wait for it; the year loads again after a reconnection of
// the push channel.
//
// A push costs what it carries, not what the year holds: the records' ids are indexed, a push that
// touches none of the year's records looks at nothing else, and a chart keeps its sums by what a push
// changes (`entriesChanged`) instead of summing the year again. The list changes once per push.
//
// Each load belongs to the choice it was sent for (the year and the chart's variables). An answer
// for a choice no longer made is dropped. A failed load of the choice shown keeps its records; a
// failed load of another choice empties the list, so that no choice's sums ever show under another
// one's label, and the chart waits for the service instead of showing sums it does not know.
class YearLedgerState : public QObject
{
    Q_OBJECT
public:
    using Entries = ObservableList<std::shared_ptr<LedgerModel>>;

    // Local midnight of 1 January of `year` and of the next year, in milliseconds since the epoch.
    struct YearWindow
    {
        qint64 start;
        qint64 end;
    };
    static YearWindow yearWindow(int year);

    explicit YearLedgerState(QString query, QObject *parent = nullptr);
    ~YearLedgerState() override;

    // The records of the last load that counts, in the service's order.
    Entries entries;
    Observable<bool> isLoading{true};
    // Whether the records of the choice made could not be loaded (the service is away): the chart
    // shows no figures until a load of it answers (after a reconnection, the year loads again).
    // Changes before `isLoading` ends.
    Observable<bool> isAwaitingService{false};
    // Its year is the year shown and loaded; the chart starts at the clock's present moment.
    Observable<QDateTime> selectedDate;

    int year() const { return selectedDate.value().date().year(); }
    // Chooses 1 January, 00:00 local time, of the year and loads it.
    void selectYear(int year);
    // Loads the current choice.
    void load();

protected:
    using Records = QList<std::shared_ptr<LedgerModel>>;

    // The chart's own variables besides "startdate" and "enddate".
    virtual QJsonObject choiceVars() const = 0;
    // Whether a live record of the year passes the rest of the chart's condition, as the service
    // decides with `choiceVars`.
    virtual bool takes(const LedgerModel &record) const = 0;
    // Told before the entries change: the whole list is replaced (a load)...
    virtual void entriesReset() {}
    // ...or a push takes `left` out of the list and puts `joined` in (a record pushed anew is in
    // both, its old copy left and its new one joined).
    virtual void entriesChanged(const Records &left, const Records &joined)
    {
        Q_UNUSED(left);
        Q_UNUSED(joined);
    }

private:
    QFuture<void> runLoad(QObject *context);
    void applyPushed(const Records &changed);
    void replaceEntries(Records records);
    QJsonObject vars() const;
    void onLoaded(const QJsonObject &choice, const QJsonArray &records);
    void onFailed(const QJsonObject &choice);

    QString m_query;
    QJsonObject m_shownChoice; // the choice the entries belong to
    LoadPushQueue *m_loads;
    QHash<QString, qsizetype> m_rows; // "_id" -> its row in the entries
};

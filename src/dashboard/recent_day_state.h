#pragma once

#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LoadPushQueue;
struct LedgerModel;

// The state the two recent cards share: the ledger records of one chosen day, loaded through one
// condition, kept current from the pushed ledger records, and the search over their descriptions.
//
// A pushed record that the card's condition takes (its day, its account side, live) replaces its
// copy or joins the list; one it no longer takes leaves; pushes of other days change nothing and
// load nothing. Pushes that arrive during a load wait for it; the day loads again after a
// reconnection of the push channel. Answers for a day that is no longer chosen are dropped. A failed
// load of the day shown keeps its records; a failed load of another day empties the list, so that no
// day's records ever show under another day's date.
class RecentDayState : public QObject
{
    Q_OBJECT
public:
    using Entries = ObservableList<std::shared_ptr<LedgerModel>>;

    // Local midnight at the start of `day` and at the start of the next calendar day, in
    // milliseconds since the epoch.
    struct DayWindow
    {
        qint64 start;
        qint64 end;
    };
    static DayWindow dayWindow(const QDate &day);

    // The account the cards' conditions name.
    static inline const QString kClaimsAccount = QStringLiteral("accounts/claims");

    // Whether a live record of the chosen day is one of the card's, as `query` decides on the service.
    using Side = std::function<bool(const LedgerModel &record)>;

    // `query` is the condition sent with "startdate", "enddate" and `accountVariable` bound to the
    // claims account; `side` is its test of the account.
    RecentDayState(QString query, QString accountVariable, Side side, QObject *parent = nullptr);
    ~RecentDayState() override;

    // The records of the last load that counts, in the service's order.
    Entries entries;
    Observable<bool> isLoading{true};
    // Whether the records of the day shown could not be loaded (the service is away): the cards
    // show that they await them, never an empty day the service did not tell of; after a
    // reconnection the day loads again. Changes before `isLoading` ends.
    Observable<bool> isAwaitingService{false};
    // Its calendar day is the day shown and loaded; the card starts at the clock's present moment.
    Observable<QDateTime> selectedDate;
    // Lower-cased.
    Observable<QString> searchText;

    // The entries whose lower-cased description contains the search text, in list order.
    QList<std::shared_ptr<LedgerModel>> filteredEntries() const;

    void setSearch(const QString &typed);
    // Chooses the day and loads it.
    void selectDate(const QDateTime &date);
    // Loads the chosen day.
    void load();

private:
    QFuture<void> runLoad(QObject *context);
    void applyPushed(const QList<std::shared_ptr<LedgerModel>> &changed);
    void onLoaded(const QDate &day, const QJsonArray &records);
    void onFailed(const QDate &day);

    QString m_query;
    QString m_accountVariable;
    Side m_side;
    QDate m_shownDay; // the day the entries belong to
    LoadPushQueue *m_loads;
};

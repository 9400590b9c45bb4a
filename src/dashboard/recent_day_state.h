#pragma once

#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

struct LedgerModel;

// The state the two recent cards share: the ledger records of one chosen day, loaded through one
// condition, and the search over their descriptions.
//
// Answers for a day that is no longer chosen are dropped. A failed load of the day shown keeps its
// records; a failed load of another day empties the list, so that no day's records ever show under
// another day's date.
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

    // `query` is the condition sent with "startdate", "enddate" and `accountVariable` bound to the
    // claims account.
    RecentDayState(QString query, QString accountVariable, QObject *parent = nullptr);

    // The records of the last load that counts, in the service's order.
    Entries entries;
    Observable<bool> isLoading{true};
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
    void onLoaded(const QDate &day, const QJsonArray &records);
    void onFailed(const QDate &day);

    QString m_query;
    QString m_accountVariable;
    QDate m_shownDay; // the day the entries belong to
};

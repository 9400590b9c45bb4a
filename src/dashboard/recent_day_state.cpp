/*
 * Loads one chosen day's ledger records through a LoadPushQueue and keeps them current. runLoad
 * sends the day's midnight-to-midnight window and the claims account to the service's filterData
 * call; onLoaded or onFailed settle the answer only if that day is still chosen. Pushed ledger
 * changes pass through the same queue into applyPushed, which filters them by the current window
 * and side. selectedDate, entries, isLoading, isAwaitingService and m_shownDay together describe
 * what the cards show.
 */
#include "dashboard/recent_day_state.h"

#include "records/ledger_model.h"
#include "server/load_push_queue.h"
#include "server/pushed_records.h"
#include "server/read_records.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/search_text.h"

RecentDayState::DayWindow RecentDayState::dayWindow(const QDate &day)
{
    // From the calendar dates, not by adding 24 hours: a day across a daylight-saving change is 23
    // or 25 hours long.
    return {QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch(),
            QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch()};
}

RecentDayState::RecentDayState(QString query, QString accountVariable, Side side, QObject *parent)
    : QObject(parent), selectedDate(Clock::now()), m_query(std::move(query)),
      m_accountVariable(std::move(accountVariable)), m_side(std::move(side)),
      m_loads(new LoadPushQueue([this](QObject *context) { return runLoad(context); }, this))
{
    // The changed list is captured by value, since the queue may run the push later than this
    // call.
    ledgerChanges().listen(this, [this](const QList<std::shared_ptr<LedgerModel>> &changed) {
        m_loads->push([this, changed] { applyPushed(changed); });
    });
}

RecentDayState::~RecentDayState() = default;

QList<std::shared_ptr<LedgerModel>> RecentDayState::filteredEntries() const
{
    const QString &search = searchText.value();
    if (search.isEmpty())
        return entries.value();
    QList<std::shared_ptr<LedgerModel>> shown;
    for (const std::shared_ptr<LedgerModel> &entry : entries.value()) {
        if (SearchText::contains(entry->description.toString(), search))
            shown.append(entry);
    }
    return shown;
}

void RecentDayState::setSearch(const QString &typed)
{
    // Stored folded, so filteredEntries compares each description against the folded form.
    searchText.set(SearchText::fold(typed));
}

void RecentDayState::selectDate(const QDateTime &date)
{
    selectedDate.set(date);
    load();
}

void RecentDayState::load()
{
    m_loads->load();
}

QFuture<void> RecentDayState::runLoad(QObject *context)
{
    // Set before the request, so the card shows loading until onLoaded or onFailed clears it.
    isLoading.set(true);
    // The day is captured per request; the callbacks compare it with the day chosen when the
    // answer arrives.
    const QDate day = selectedDate.value().date();
    const DayWindow window = dayWindow(day);
    const QJsonObject vars{{m_accountVariable, kClaimsAccount},
                           {QStringLiteral("startdate"), window.start},
                           {QStringLiteral("enddate"), window.end}};
    return server().filterData.run(
        context, [this, day] { onFailed(day); },
        [this, day](const QJsonArray &records) { onLoaded(day, records); },
        {{QStringLiteral("collection"), QStringLiteral("ledger")},
         {QStringLiteral("query"), m_query},
         {QStringLiteral("vars"), vars}});
}

void RecentDayState::applyPushed(const QList<std::shared_ptr<LedgerModel>> &changed)
{
    // The window comes from the day chosen now, so a push is judged against whatever day is shown
    // when it is applied.
    const DayWindow window = dayWindow(selectedDate.value().date());
    applyPushedRecords(entries, changed, [&](const LedgerModel &record) {
        return isLiveBetween(record, window.start, window.end) && m_side(record);
    });
}

void RecentDayState::onLoaded(const QDate &day, const QJsonArray &records)
{
    if (day != selectedDate.value().date())
        return; // a newer load for the day now chosen is on its way
    // The whole list is replaced, and m_shownDay records which day these records belong to, for
    // onFailed to compare against.
    entries.replaceAll(readRecords<LedgerModel>(records));
    m_shownDay = day;
    isAwaitingService.set(false);
    isLoading.set(false);
}

void RecentDayState::onFailed(const QDate &day)
{
    if (day != selectedDate.value().date())
        return;
    // isAwaitingService is raised only here and only when the list was emptied; a repeat failure
    // for the day already shown leaves both untouched.
    if (day != m_shownDay) {
        entries.replaceAll({});
        m_shownDay = day;
        isAwaitingService.set(true);
    }
    isLoading.set(false);
}

#include "dashboard/year_ledger_state.h"

#include "records/ledger_model.h"
#include "server/read_records.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <chrono>

YearLedgerState::YearWindow YearLedgerState::yearWindow(int year)
{
    // From the calendar dates, so that local midnight is taken in each year's own offset.
    return {QDate(year, 1, 1).startOfDay().toMSecsSinceEpoch(),
            QDate(year + 1, 1, 1).startOfDay().toMSecsSinceEpoch()};
}

YearLedgerState::YearLedgerState(QString query, QString updateTag, QObject *parent)
    : QObject(parent), selectedDate(Clock::now()), m_query(std::move(query))
{
    ledgerUpdateItem().listen(this, [this, updateTag] {
        appDebouncer().debounce(
            updateTag, std::chrono::milliseconds(kUpdateDelayMs), [this] { load(); }, this);
    });
}

void YearLedgerState::selectYear(int year)
{
    selectedDate.set(QDate(year, 1, 1).startOfDay());
    load();
}

QJsonObject YearLedgerState::vars() const
{
    const YearWindow window = yearWindow(year());
    QJsonObject vars = choiceVars();
    vars.insert(QStringLiteral("startdate"), window.start);
    vars.insert(QStringLiteral("enddate"), window.end);
    return vars;
}

void YearLedgerState::load()
{
    isLoading.set(true);
    const QJsonObject choice = vars();
    server().filterData.run(
        this, [this, choice] { onFailed(choice); },
        [this, choice](const QJsonArray &records) { onLoaded(choice, records); },
        {{QStringLiteral("collection"), QStringLiteral("ledger")},
         {QStringLiteral("query"), m_query},
         {QStringLiteral("vars"), choice}});
}

void YearLedgerState::onLoaded(const QJsonObject &choice, const QJsonArray &records)
{
    if (choice != vars())
        return; // a newer load for the choice now made is on its way
    entries.replaceAll(readRecords<LedgerModel>(records));
    m_shownChoice = choice;
    isLoading.set(false);
}

void YearLedgerState::onFailed(const QJsonObject &choice)
{
    if (choice != vars())
        return;
    if (choice != m_shownChoice) {
        entries.replaceAll({});
        m_shownChoice = choice;
    }
    isLoading.set(false);
}

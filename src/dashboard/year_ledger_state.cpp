#include "dashboard/year_ledger_state.h"

#include "records/ledger_model.h"
#include "server/load_push_queue.h"
#include "server/pushed_records.h"
#include "server/read_records.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"

YearLedgerState::YearWindow YearLedgerState::yearWindow(int year)
{
    // From the calendar dates, so that local midnight is taken in each year's own offset.
    return {QDate(year, 1, 1).startOfDay().toMSecsSinceEpoch(),
            QDate(year + 1, 1, 1).startOfDay().toMSecsSinceEpoch()};
}

YearLedgerState::YearLedgerState(QString query, QObject *parent)
    : QObject(parent), selectedDate(Clock::now()), m_query(std::move(query)),
      m_loads(new LoadPushQueue([this](QObject *context) { return runLoad(context); }, this))
{
    ledgerChanges().listen(this, [this](const QList<std::shared_ptr<LedgerModel>> &changed) {
        m_loads->push([this, changed] { applyPushed(changed); });
    });
}

YearLedgerState::~YearLedgerState() = default;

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
    m_loads->load();
}

QFuture<void> YearLedgerState::runLoad(QObject *context)
{
    isLoading.set(true);
    const QJsonObject choice = vars();
    return server().filterData.run(
        context, [this, choice] { onFailed(choice); },
        [this, choice](const QJsonArray &records) { onLoaded(choice, records); },
        {{QStringLiteral("collection"), QStringLiteral("ledger")},
         {QStringLiteral("query"), m_query},
         {QStringLiteral("vars"), choice}});
}

void YearLedgerState::applyPushed(const QList<std::shared_ptr<LedgerModel>> &changed)
{
    const YearWindow window = yearWindow(year());
    applyPushedRecords(entries, changed, [&](const LedgerModel &record) {
        return isLiveBetween(record, window.start, window.end) && takes(record);
    });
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

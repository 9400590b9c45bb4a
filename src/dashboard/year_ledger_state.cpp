#include "dashboard/year_ledger_state.h"

#include "records/ledger_model.h"
#include "server/load_push_queue.h"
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
    ledgerChanges().listen(
        this, [this](const Records &changed) { m_loads->push([this, changed] { applyPushed(changed); }); });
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

void YearLedgerState::applyPushed(const Records &changed)
{
    const YearWindow window = yearWindow(year());
    // The last copy of each id pushed counts.
    QHash<QString, std::shared_ptr<LedgerModel>> latest;
    for (const std::shared_ptr<LedgerModel> &record : changed) {
        if (const QString id = record ? record->id.toString() : QString(); !id.isEmpty())
            latest.insert(id, record);
    }
    QStringList order; // by each id's last push
    for (const std::shared_ptr<LedgerModel> &record : changed) {
        const QString id = record ? record->id.toString() : QString();
        if (!id.isEmpty() && latest.value(id) == record && !order.contains(id))
            order.append(id);
    }
    Records left;
    Records joined;
    QList<qsizetype> replaced; // rows whose record is replaced in place
    QList<qsizetype> leaving;  // rows that leave
    Records replacing;
    for (const QString &id : std::as_const(order)) {
        const std::shared_ptr<LedgerModel> &record = latest[id];
        const bool belongs = isLiveBetween(*record, window.start, window.end) && takes(*record);
        const auto row = m_rows.constFind(id);
        if (row != m_rows.cend()) {
            left.append(entries.at(*row));
            if (belongs) {
                replaced.append(*row);
                replacing.append(record);
                joined.append(record);
            } else {
                leaving.append(*row);
            }
        } else if (belongs) {
            joined.append(record);
        }
    }
    if (left.isEmpty() && joined.isEmpty())
        return; // none of the year's records: nothing to look at
    entriesChanged(left, joined);
    // A record replaced in its place, or one joining at the end: the row alone changes.
    if (leaving.isEmpty() && joined.size() == 1) {
        if (replaced.size() == 1) {
            entries.replaceRange(replaced.first(), Records{replacing.first()});
        } else {
            m_rows.insert(joined.first()->id.toString(), entries.size());
            entries.append(joined.first());
        }
        return;
    }
    // Else one change of the list: records replaced in their places, new ones at the end, leaving
    // ones out (only then are the rows counted anew).
    Records items = entries.value();
    for (qsizetype i = 0; i < replaced.size(); ++i)
        items[replaced.at(i)] = replacing.at(i);
    for (const std::shared_ptr<LedgerModel> &record : std::as_const(joined)) {
        if (replacing.contains(record))
            continue;
        if (leaving.isEmpty())
            m_rows.insert(record->id.toString(), items.size());
        items.append(record);
    }
    if (leaving.isEmpty()) {
        entries.replaceAll(std::move(items));
        return;
    }
    std::sort(leaving.begin(), leaving.end());
    for (auto it = leaving.crbegin(); it != leaving.crend(); ++it)
        items.removeAt(*it);
    replaceEntries(std::move(items));
}

void YearLedgerState::replaceEntries(Records records)
{
    m_rows.clear();
    m_rows.reserve(records.size());
    for (qsizetype row = 0; row < records.size(); ++row)
        m_rows.insert(records.at(row)->id.toString(), row);
    entries.replaceAll(std::move(records));
}

void YearLedgerState::onLoaded(const QJsonObject &choice, const QJsonArray &records)
{
    if (choice != vars())
        return; // a newer load for the choice now made is on its way
    entriesReset();
    replaceEntries(readRecords<LedgerModel>(records));
    m_shownChoice = choice;
    isAwaitingService.set(false);
    isLoading.set(false);
}

void YearLedgerState::onFailed(const QJsonObject &choice)
{
    if (choice != vars())
        return;
    if (choice != m_shownChoice) {
        entriesReset();
        replaceEntries({});
        m_shownChoice = choice;
        isAwaitingService.set(true);
    }
    isLoading.set(false);
}

#include "server/month_loader.h"

#include "server/read_records.h"
#include "server/server.h"

#include <QDebug>

#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <utility>

MonthLoader::MonthLoader(QString query, QString idVariable, QString recordId, QObject *parent)
    : QObject(parent), m_query(std::move(query)), m_idVariable(std::move(idVariable)),
      m_recordId(std::move(recordId))
{}

QDateTime MonthLoader::monthStartOf(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QDate(day.year(), day.month(), 1).startOfDay();
}

QDateTime MonthLoader::monthEndOf(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QDate(day.year(), day.month(), 1).addMonths(1).startOfDay();
}

void MonthLoader::setMonth(const QDateTime &date)
{
    m_monthStart = monthStartOf(date);
    m_monthEnd = monthEndOf(date);
    load();
}

void MonthLoader::load()
{
    const quint64 sequence = ++m_sequence;
    m_loading.set(true);
    Q_EMIT loadStarted();
    const QJsonObject vars{{"startdate", double(m_monthStart.toMSecsSinceEpoch())},
                           {"enddate", double(m_monthEnd.toMSecsSinceEpoch())},
                           {m_idVariable, m_recordId}};
    server().filterData.run(
        this,
        [this, sequence] {
            qDebug().noquote() << QStringLiteral("Hata oluştu: ledger koleksiyonu çekilemedi.");
            if (sequence != m_sequence)
                return;
            m_loadAgain = false;
            m_loading.set(false);
            Q_EMIT failed();
        },
        [this, sequence](const QJsonArray &records) {
            if (sequence != m_sequence)
                return;
            m_records = readRecords<LedgerModel>(records);
            m_pushedSinceLoad.clear();
            if (std::exchange(m_loadAgain, false)) {
                load();
                return;
            }
            m_loading.set(false);
            Q_EMIT loaded();
        },
        {{"collection", "ledger"}, {"query", m_query}, {"vars", vars}});
}

void MonthLoader::applyPushed(const Records &pushed)
{
    if (pushed.isEmpty() || !m_monthStart.isValid())
        return;
    if (m_loading.value()) {
        m_loadAgain = true;
        return;
    }
    bool changed = false;
    for (const std::shared_ptr<LedgerModel> &record : pushed) {
        if (record)
            changed |= takePushed(record);
    }
    // One notice for the whole push, and none when nothing shown moved: listeners redo the month.
    if (changed)
        Q_EMIT loaded();
}

bool MonthLoader::takePushed(const std::shared_ptr<LedgerModel> &entry)
{
    const LedgerModel &pushed = *entry;
    const QString id = pushed.id.toString();
    const auto shown =
        std::find_if(m_records.begin(), m_records.end(),
                     [&](const std::shared_ptr<LedgerModel> &r) { return r->id.toString() == id; });
    const bool archived = pushed.archived.value_or(false);
    const qint64 date = pushed.date.toInteger();
    const bool inMonth = (pushed.from.toString() == m_recordId || pushed.to.toString() == m_recordId) &&
                         date >= m_monthStart.toMSecsSinceEpoch() && date < m_monthEnd.toMSecsSinceEpoch();
    // An entry of the month that is shown as pushed already, or gone already, moves nothing.
    if (inMonth && (archived ? shown == m_records.end() : shown != m_records.end()))
        return false;
    if (!inMonth && !isNewPush(pushed))
        return false;

    Records records;
    records.reserve(m_records.size() + 1);
    const int sign = archived ? -1 : 1;
    bool changed = shown != m_records.end();
    for (const std::shared_ptr<LedgerModel> &record : std::as_const(m_records)) {
        if (record->id.toString() == id)
            continue;
        const std::shared_ptr<LedgerModel> moved = ledgerMovedBy(*record, pushed, sign);
        changed |= moved != nullptr;
        records.append(moved ? moved : record);
    }
    if (inMonth && !archived) {
        records.append(entry);
        changed = true;
    }
    if (changed)
        m_records = std::move(records);
    return changed;
}

bool MonthLoader::isNewPush(const LedgerModel &pushed)
{
    const QString id = pushed.id.toString();
    const bool archived = pushed.archived.value_or(false);
    const auto seen = m_pushedSinceLoad.constFind(id);
    if (seen != m_pushedSinceLoad.cend() && *seen == archived)
        return false;
    m_pushedSinceLoad.insert(id, archived);
    return true;
}

#include "server/month_loader.h"

#include "server/read_records.h"
#include "server/server.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <QJsonArray>
#include <QJsonObject>
#include <tuple>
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
            if (std::exchange(m_loadAgain, false)) {
                load();
                return;
            }
            m_loading.set(false);
            Q_EMIT loaded();
        },
        {{"collection", "ledger"}, {"query", m_query}, {"vars", vars}});
}

namespace {

QString currencyOfEntry(const LedgerModel &entry)
{
    return entry.currency.value_or(QString()).isEmpty() ? QStringLiteral("TRY") : *entry.currency;
}

// The ledger's order: date, then "created_at", then key.
auto orderOf(const LedgerModel &entry)
{
    return std::make_tuple(entry.date.toInteger(), entry.createdAt.value_or(0), entry.key.toString());
}

// What `entry` adds to `endpoint`'s balance, in 1/10,000.
qint64 unitsInto(const LedgerModel &entry, const QString &endpoint)
{
    const qint64 units = std::llround(entry.value.toDouble() * 10000.0);
    return (entry.to.toString() == endpoint ? units : 0) - (entry.from.toString() == endpoint ? units : 0);
}

QJsonValue movedBy(const QJsonValue &balance, qint64 units)
{
    return double(std::llround(balance.toDouble() * 10000.0) + units) / 10000.0;
}

} // namespace

void MonthLoader::applyPushed(const std::shared_ptr<LedgerModel> &pushed)
{
    if (!pushed || !m_monthStart.isValid())
        return;
    if (m_loading.value()) {
        m_loadAgain = true;
        return;
    }
    const QString id = pushed->id.toString();
    const auto shown =
        std::find_if(m_records.begin(), m_records.end(),
                     [&](const std::shared_ptr<LedgerModel> &r) { return r->id.toString() == id; });
    const bool archived = pushed->archived.value_or(false);
    const qint64 date = pushed->date.toInteger();
    const bool inMonth = (pushed->from.toString() == m_recordId || pushed->to.toString() == m_recordId) &&
                         date >= m_monthStart.toMSecsSinceEpoch() && date < m_monthEnd.toMSecsSinceEpoch();
    // An entry of the month that is shown as pushed already, or gone already, moves nothing.
    if (inMonth && (archived ? shown == m_records.end() : shown != m_records.end()))
        return;

    Records records;
    records.reserve(m_records.size() + 1);
    const int sign = archived ? -1 : 1;
    const QString currency = currencyOfEntry(*pushed);
    for (const std::shared_ptr<LedgerModel> &record : std::as_const(m_records)) {
        if (record->id.toString() == id)
            continue;
        if (currencyOfEntry(*record) != currency || !(orderOf(*pushed) < orderOf(*record))) {
            records.append(record);
            continue;
        }
        // The shown records are shared: a moved one is a copy.
        auto moved = std::make_shared<LedgerModel>(*record);
        moved->fromBalance = movedBy(record->fromBalance, sign * unitsInto(*pushed, record->from.toString()));
        moved->toBalance = movedBy(record->toBalance, sign * unitsInto(*pushed, record->to.toString()));
        records.append(moved);
    }
    if (inMonth && !archived)
        records.append(pushed);
    m_records = std::move(records);
    Q_EMIT loaded();
}

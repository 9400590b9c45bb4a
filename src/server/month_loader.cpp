#include "server/month_loader.h"

#include "server/read_records.h"
#include "server/server.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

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
            m_loading.set(false);
            Q_EMIT failed();
        },
        [this, sequence](const QJsonArray &records) {
            if (sequence != m_sequence)
                return;
            m_records = readRecords<LedgerModel>(records);
            m_loading.set(false);
            Q_EMIT loaded();
        },
        {{"collection", "ledger"}, {"query", m_query}, {"vars", vars}});
}

#include "ledger/ledger_update.h"

#include "ledger/entity_balances.h"
#include "ledger/ledger_collection.h"
#include "ledger/running_balances.h"
#include "protocol/request_context.h"
#include "store/record_store.h"
#include "store/record_writer.h"

#include <QSet>

LedgerUpdate::LedgerUpdate(RequestContext &ctx) : m_ctx(ctx) {}

void LedgerUpdate::add(QJsonObject record)
{
    m_added.append(std::move(record));
}

void LedgerUpdate::archive(const QJsonObject &stored)
{
    const QString id = stored.value("_id").toString();
    if (m_archivedIds.contains(id))
        return;
    m_archivedIds.append(id);
    m_archived.append(stored);
}

LedgerUpdate::Outcome LedgerUpdate::apply()
{
    RunningBalances running(m_ctx.transaction(), m_ctx.domain());
    for (const QJsonObject &record : std::as_const(m_added))
        running.touch(record);
    for (const QJsonObject &record : std::as_const(m_archived))
        running.touch(record);
    running.load();

    QStringList ids;
    for (const QJsonObject &record : std::as_const(m_archived)) {
        QJsonObject archived = record;
        if (!record.value("archived").toBool()) {
            archived.insert("archived", true);
            archived = RecordWriter::store(m_ctx, LedgerCollection, archived);
        }
        ids.append(archived.value("_id").toString());
        running.update(archived);
    }
    const qsizetype archivedCount = ids.size();
    for (const QJsonObject &record : std::as_const(m_added)) {
        const QJsonObject stored = RecordWriter::store(m_ctx, LedgerCollection, record);
        ids.append(stored.value("_id").toString());
        running.update(stored);
    }

    // The records of this request first, then those whose running balances moved.
    QStringList pushed = ids;
    QSet<QString> seen(ids.begin(), ids.end());
    for (const QString &id : running.recompute()) {
        if (!seen.contains(id))
            pushed.append(id);
    }
    QJsonArray frame;
    QByteArrayList texts;
    for (const QString &id : std::as_const(pushed)) {
        frame.append(running.record(id));
        texts.append(running.text(id));
    }
    m_ctx.push(LedgerCollection, frame.size() == 1 ? frame.first() : QJsonValue(frame), std::move(texts));

    EntityBalances balances(m_ctx);
    for (const QString &endpoint : running.endpoints())
        balances.refreshEndpoint(endpoint, running.total(endpoint));
    balances.push();

    Outcome outcome;
    for (qsizetype i = 0; i < ids.size(); ++i)
        (i < archivedCount ? outcome.archived : outcome.added).append(running.record(ids.at(i)));
    return outcome;
}

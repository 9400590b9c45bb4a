#include "ledger/ledger_update.h"

#include "ledger/entity_balances.h"
#include "ledger/ledger_collection.h"
#include "ledger/ledger_index.h"
#include "ledger/ledger_upgrade.h"
#include "protocol/request_context.h"
#include "service.h"
#include "store/record_store.h"
#include "store/record_writer.h"
#include "store/work_deadline.h"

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
    static const QStringList BalanceMembers{QStringLiteral("from_balance"), QStringLiteral("to_balance")};
    // Only live entries change anything: one archived already is answered as it stands and is
    // neither counted, stored nor pushed again (a page would otherwise take it away twice).
    QList<QJsonObject> archiving;
    for (const QJsonObject &record : std::as_const(m_archived)) {
        if (!record.value("archived").toBool())
            archiving.append(record);
    }
    LedgerIndex index(m_ctx.transaction(), m_ctx.domain(), m_ctx.service().config().maxRecordBytes);
    // Should their build not finish within this request, the background makes it.
    index.onEarlierEndpoints([this](const QStringList &endpoints) {
        m_ctx.service().ledgerUpgrade().request(m_ctx.domain(), endpoints);
    });
    index.prepare(m_added + archiving, LedgerIndex::Build);

    // An archived entry keeps the balances it had until now; it counts no longer.
    Outcome outcome;
    QList<qsizetype> newlyArchived; // in outcome.archived
    for (const QJsonObject &record : std::as_const(m_archived)) {
        QJsonObject archived = record;
        if (!record.value("archived").toBool()) {
            QJsonObject until = record;
            index.fill(until);
            index.remove(record);
            archived.insert("archived", true);
            archived = RecordWriter::store(m_ctx, LedgerCollection, archived);
            for (const QString &member : BalanceMembers)
                archived.insert(member, until.value(member));
            m_ctx.transaction().rewrite({m_ctx.domain(), LedgerCollection, archived.value("_key").toString()},
                                        archived, BalanceMembers);
            newlyArchived.append(outcome.archived.size());
        }
        outcome.archived.append(archived);
    }
    QList<QJsonObject> added;
    added.reserve(m_added.size());
    for (const QJsonObject &record : std::as_const(m_added)) {
        added.append(RecordWriter::store(m_ctx, LedgerCollection, record));
        index.add(added.last());
    }
    // The reads after this write start from the records kept before it, with its changes.
    index.advanceAfterCommit(m_ctx.service().ledgerReadCache());
    index.save();
    // An entry archived here leaves the balances with this write: a page whose rows count the write
    // already takes nothing away for it. (One archived before is answered without a number.)
    // Only the entries this request changed travel, each with its balances as of now; a page that
    // shows later entries moves their balances by this entry's value itself.
    QJsonArray frame;
    for (const qsizetype i : std::as_const(newlyArchived)) {
        QJsonObject archived = outcome.archived.at(i).toObject();
        archived.insert("ledger_seq", index.sequence());
        outcome.archived.replace(i, archived);
        frame.append(archived);
    }
    for (QJsonObject &record : added) {
        WorkDeadline::check(); // no store call here: a request answered meanwhile ends now
        index.fill(record);
        outcome.added.append(record);
        frame.append(record);
    }
    if (frame.isEmpty())
        return outcome;
    m_ctx.push(LedgerCollection, frame.size() == 1 ? frame.first() : QJsonValue(frame));

    QStringList endpoints;
    QSet<QString> seen;
    for (const QList<QJsonObject> *records : {&archiving, &m_added}) {
        for (const QJsonObject &record : *records) {
            for (const char *side : {"_from", "_to"}) {
                const QString endpoint = record.value(side).toString();
                if (!seen.contains(endpoint)) {
                    seen.insert(endpoint);
                    endpoints << endpoint;
                }
            }
        }
    }
    EntityBalances balances(m_ctx);
    balances.preload(endpoints);
    for (const QString &endpoint : std::as_const(endpoints))
        balances.refreshEndpoint(endpoint, index.total(endpoint));
    balances.push();
    return outcome;
}

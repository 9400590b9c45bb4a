#include "server/record_writes.h"

#include "server/request_call.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>

namespace RecordWrites {

namespace {

// How many times a write is built again on a record someone else stored meanwhile.
constexpr int kConflictTurns = 3;

struct Waiting
{
    Write write;
    // The session the change was made in.
    QString token;
    int conflicts = 0;
};

struct Queue
{
    QList<Waiting> waiting;
    bool sending = false;
    // Counts the turns started, so that the end of one is taken once.
    int sent = 0;
    // The record the service answered the last write with (or stored when a write met a conflict),
    // the session it was written in and the revision the caller knew then; the revisions of the
    // earlier answers of that session.
    std::optional<QJsonObject> answered;
    QString answeredToken;
    QString knownAtAnswer;
    QSet<QString> earlierRevs;
};

QHash<QString, Queue> &queues()
{
    static QHash<QString, Queue> instance;
    return instance;
}

QString revOf(const QJsonObject &record)
{
    return record.value(QLatin1String("_rev")).toString();
}

QJsonObject knownOf(const Write &write)
{
    return write.known ? write.known() : QJsonObject();
}

void sendNext(const QString &record);

// The turn numbered `sent` has ended: answered, failed or dropped.
void finishSending(const QString &record, int sent)
{
    const auto it = queues().find(record);
    if (it == queues().end() || !it->sending || it->sent != sent)
        return;
    it->sending = false;
    sendNext(record);
}

// The service holds `stored` as the record's latest version.
void takeStored(const Waiting &waiting, const QJsonObject &stored)
{
    Queue &q = queues()[waiting.write.record];
    if (q.answered && q.answeredToken == waiting.token)
        q.earlierRevs.insert(revOf(*q.answered));
    else
        q.earlierRevs.clear();
    q.answered = stored;
    q.answeredToken = waiting.token;
    q.knownAtAnswer = revOf(knownOf(waiting.write));
}

// After a conflict: reads the record as stored, takes it as the latest version and lets the write
// go again, first of its record.
void rebuild(Waiting waiting)
{
    const QString record = waiting.write.record;
    const int sent = ++queues()[record].sent;
    const QJsonObject data{{QStringLiteral("collection"), waiting.write.collection},
                           {QStringLiteral("query"), QStringLiteral("(r._id == @id)")},
                           {QStringLiteral("vars"), QJsonObject{{QStringLiteral("id"), record}}}};
    QFuture<void> ended = server().filterData.run(
        waiting.write.context,
        [waiting, sent] {
            if (waiting.write.caller && waiting.write.onError)
                waiting.write.onError();
            finishSending(waiting.write.record, sent);
        },
        [waiting, record, sent](const QJsonArray &records) mutable {
            takeStored(waiting, records.isEmpty() ? QJsonObject() : records.first().toObject());
            ++waiting.conflicts;
            queues()[record].waiting.prepend(std::move(waiting));
            finishSending(record, sent);
        },
        data);
    ended.then([record, sent] { finishSending(record, sent); });
}

void start(Waiting waiting, const QJsonObject &record)
{
    const QString name = waiting.write.record;
    Queue &q = queues()[name];
    q.sending = true;
    const int sent = ++q.sent;
    const bool mayRebuild = waiting.write.rebuildOnConflict && waiting.conflicts < kConflictTurns;
    auto call = RequestCall::start([waiting, sent] {
        if (waiting.write.caller && waiting.write.onError)
            waiting.write.onError();
        finishSending(waiting.write.record, sent);
    });
    const QJsonObject data{{QStringLiteral("collection"), waiting.write.collection},
                           {QStringLiteral("record"), RecordData::withoutEmptyEntries(record)}};
    server().run(waiting.write.context, QStringLiteral("record.new"), data,
                 [call, waiting, sent, mayRebuild](const RunResult &result) {
                     call->guard([&] {
                         const std::optional<QJsonObject> reply = parseResponse(result);
                         if (!reply)
                             return call->fail();
                         const QJsonValue error = reply->value(QLatin1String("error"));
                         if (error.isUndefined()) {
                             takeStored(waiting, *reply);
                             if (waiting.write.caller && waiting.write.onSuccess)
                                 waiting.write.onSuccess(*reply);
                             return finishSending(waiting.write.record, sent);
                         }
                         if (mayRebuild && error.toString().section(u'|', 0, 0) == u"conflict")
                             return rebuild(waiting);
                         RequestReport::showErrorReply(error);
                         call->fail();
                     });
                 });
    // The next write goes once this one has been answered, or once it is dropped.
    call->future().then([name, sent] { finishSending(name, sent); });
}

void sendNext(const QString &record)
{
    // The queue is looked up again each turn: a change may start writes of other records.
    while (!queues()[record].sending && !queues()[record].waiting.isEmpty()) {
        Waiting next = queues()[record].waiting.takeFirst();
        if (next.token != sessionToken() || !next.write.context)
            continue;
        const std::optional<QJsonObject> document = next.write.change(stored(record, knownOf(next.write)));
        if (!document)
            continue;
        start(std::move(next), *document);
    }
}

} // namespace

void send(Write write)
{
    const QString record = write.record;
    queues()[record].waiting.append({std::move(write), sessionToken()});
    sendNext(record);
}

QJsonObject stored(const QString &record, const QJsonObject &known)
{
    const auto it = queues().constFind(record);
    if (it == queues().constEnd() || !it->answered || it->answeredToken != sessionToken())
        return known;
    // The push of an earlier write of ours may come after the answer to a later one (pushes can take
    // longer than a request, across instances): it is older than the answer. Any other push that
    // came after the answer is newer.
    const QString knownRev = revOf(known);
    const bool olderPush = !knownRev.isEmpty() && it->earlierRevs.contains(knownRev);
    return knownRev != it->knownAtAnswer && !olderPush ? known : *it->answered;
}

bool pending(const QString &record)
{
    const auto it = queues().constFind(record);
    return it != queues().constEnd() && (it->sending || !it->waiting.isEmpty());
}

} // namespace RecordWrites

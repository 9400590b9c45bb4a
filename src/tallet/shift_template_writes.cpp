#include "tallet/shift_template_writes.h"

#include "server/lasting_requests.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QSet>

namespace ShiftTemplateWrites {

namespace {

struct Waiting
{
    QPointer<QObject> caller;
    Change change;
    std::function<void()> onError;
    std::function<void()> onSuccess;
    // The session the change was made in.
    QString token;
};

struct Queue
{
    QList<Waiting> waiting;
    bool sending = false;
    // Counts the writes sent, so that the end of one is taken once.
    int sent = 0;
    // The document the service answered the last write with, the session it was written in and
    // the pushed document held then; the revisions of the earlier answers of that session.
    std::optional<ShiftTemplateModel> answered;
    QString answeredToken;
    std::shared_ptr<ShiftTemplateModel> heldAtAnswer;
    QSet<QString> earlierRevs;
};

Queue &queue()
{
    static Queue instance;
    return instance;
}

void sendNext();

// The write numbered `sent` has ended: answered, failed or dropped.
void finishSending(int sent)
{
    Queue &q = queue();
    if (!q.sending || q.sent != sent)
        return;
    q.sending = false;
    sendNext();
}

void sendNext()
{
    Queue &q = queue();
    while (!q.sending && !q.waiting.isEmpty()) {
        Waiting next = q.waiting.takeFirst();
        if (next.token != sessionToken())
            continue;
        const std::optional<ShiftTemplateModel> document = next.change(stored());
        if (!document)
            continue;
        q.sending = true;
        const int sent = ++q.sent;
        const QJsonObject data{{QStringLiteral("collection"), QStringLiteral("local_sync")},
                               {QStringLiteral("record"), document->toJson()}};
        // The request outlives the screen that made the change. The next change goes once it has been
        // answered, or once it is dropped (the program quits).
        QFuture<void> ended = server().recordData.run(
            LastingRequests::context(),
            [caller = next.caller, onError = std::move(next.onError), sent] {
                if (caller && onError)
                    onError();
                finishSending(sent);
            },
            [caller = next.caller, onSuccess = std::move(next.onSuccess), token = next.token,
             sent](const QJsonObject &reply) {
                Queue &q = queue();
                if (q.answered && q.answeredToken == token)
                    q.earlierRevs.insert(q.answered->rev.value_or(QString()));
                else
                    q.earlierRevs.clear();
                q.answered = ShiftTemplateModel::fromJson(reply);
                q.answeredToken = token;
                q.heldAtAnswer = shiftTemplateItem().value();
                if (caller && onSuccess)
                    onSuccess();
                finishSending(sent);
            },
            data);
        ended.then([sent] { finishSending(sent); });
    }
}

} // namespace

void send(QObject *caller, Change change, std::function<void()> onError, std::function<void()> onSuccess)
{
    queue().waiting.append(
        {caller, std::move(change), std::move(onError), std::move(onSuccess), sessionToken()});
    sendNext();
}

ShiftTemplateModel stored()
{
    const Queue &q = queue();
    const std::shared_ptr<ShiftTemplateModel> held = shiftTemplateItem().value();
    const ShiftTemplateModel heldDocument = held ? *held : ShiftTemplateModel();
    if (!q.answered || q.answeredToken != sessionToken())
        return heldDocument;
    // The push of an earlier write of ours may come after the answer to a later one (pushes can
    // take longer than a request, across instances): it is older than the answer. Any other push
    // that came after the answer is newer.
    const bool olderPush = held && held->rev && q.earlierRevs.contains(*held->rev);
    return held != q.heldAtAnswer && !olderPush ? heldDocument : *q.answered;
}

bool pending()
{
    return queue().sending || !queue().waiting.isEmpty();
}

} // namespace ShiftTemplateWrites

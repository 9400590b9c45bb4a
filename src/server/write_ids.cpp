/*
 * Gives each write a stable id per sending context until its answer arrives. The ids live in a
 * hidden PendingWrites child of the context, found by object name, so they are destroyed with the
 * context. `idFor` hashes the action and data, then reuses the id stored under that hash or
 * creates a UUID. `answered` removes every entry carrying the given id, so the next identical
 * write gets a new one.
 */
#include "server/write_ids.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QObject>
#include <QStringList>
#include <QUuid>

namespace {

// The ids of one context's unanswered writes, by their content. Ends with the context.
class PendingWrites : public QObject
{
public:
    using QObject::QObject;
    // Keys are SHA-256 digests of the action and its compact JSON; values are UUID text without
    // braces.
    QHash<QByteArray, QByteArray> ids;
};

const QString kObjectName = QStringLiteral("corvanaPendingWrites");

PendingWrites *pendingWrites(QObject *context, bool make)
{
    // Only direct children are searched. With `make` false the lookup never creates the holder, so
    // `answered` on a context with no writes stays a no-op.
    auto *pending = context->findChild<PendingWrites *>(kObjectName, Qt::FindDirectChildrenOnly);
    if (!pending && make) {
        pending = new PendingWrites(context);
        pending->setObjectName(kObjectName);
    }
    return pending;
}

} // namespace

namespace WriteIds {

bool isWrite(const QString &action)
{
    static const QStringList writes{QStringLiteral("record.new"),     QStringLiteral("ledger.archive"),
                                    QStringLiteral("fs.put"),         QStringLiteral("fs.mkdir"),
                                    QStringLiteral("fs.mv"),          QStringLiteral("fs.rm"),
                                    QStringLiteral("domain.register")};
    return writes.contains(action);
}

QByteArray idFor(QObject *context, const QString &action, const QJsonObject &data)
{
    QCryptographicHash content(QCryptographicHash::Sha256);
    content.addData(action.toUtf8());
    // A NUL byte separates the action from the JSON, so the action's bytes cannot run into the
    // data's bytes.
    content.addData(QByteArrayView("\0", 1));
    content.addData(QJsonDocument(data).toJson(QJsonDocument::Compact));
    PendingWrites *pending = pendingWrites(context, true);
    // `operator[]` inserts an empty id for unseen content; that empty value marks a new write that
    // needs a fresh UUID.
    QByteArray &id = pending->ids[content.result()];
    if (id.isEmpty())
        id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return id;
}

void answered(QObject *context, const QByteArray &id)
{
    if (PendingWrites *pending = pendingWrites(context, false)) {
        // Entries are matched by value, since only the id is known here; this scans every pending
        // write of the context.
        for (auto it = pending->ids.begin(); it != pending->ids.end();) {
            if (it.value() == id)
                it = pending->ids.erase(it);
            else
                ++it;
        }
    }
}

} // namespace WriteIds

/*
 * Writes each message as a new file in the outbox folder, creating the folder with owner-only
 * permissions on first use. A name combines the current millisecond with a sequence that counts up
 * within that millisecond, and a name already present is skipped. QSaveFile writes to a temporary
 * file and renames it on commit, so a reader never sees a half-written message. Any failure throws
 * ServiceError.
 */
#include "accounts/outbox_sender.h"

#include "protocol/service_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

[[noreturn]] void cannotWrite()
{
    throw ServiceError(ErrorCode::Internal, QStringLiteral("the message could not be written to the outbox"));
}

} // namespace

OutboxSender::OutboxSender(QString folder) : m_folder(std::move(folder)) {}

void OutboxSender::send(const OutgoingMessage &message)
{
    QDir dir(m_folder);
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            cannotWrite();
        // Messages hold codes: the folder is for the service's owner only.
        QFile::setPermissions(dir.absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    const qint64 at = QDateTime::currentMSecsSinceEpoch();
    // The sequence restarts at 0 on a new millisecond, so a second message in the same millisecond
    // gets 1.
    m_sequence = at == m_lastAt ? m_sequence + 1 : 0;
    m_lastAt = at;
    QJsonObject json{{"to", message.to},
                     {"kind", message.kind == OutgoingMessage::Kind::Sms ? "sms" : "email"},
                     {"text", message.text},
                     {"at", at}};
    if (message.kind == OutgoingMessage::Kind::Email)
        json.insert("subject", message.subject);

    QString name;
    // At 42 ms with sequence 0 the name is "0000000000042-0000.json"; if that file exists, n moves
    // to 1 and the name is built again.
    for (int n = m_sequence; name.isEmpty() || dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.json").arg(at, 13, 10, QLatin1Char('0')).arg(n, 4, 10, QLatin1Char('0'));
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite();
    file.write(QJsonDocument(json).toJson());
    if (!file.commit())
        cannotWrite();
}

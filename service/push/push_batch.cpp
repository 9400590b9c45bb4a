/*
 * Writes a PushBatch as lines of compact JSON and reads it back. Ended sessions come first, then
 * each frame's header line and one line per record. A record line holds either the record's own
 * text or, for a stored record of a by-key frame, its key as a JSON string. Decoding tells a key
 * by its leading quote and refuses a malformed header or a record count that runs past the text.
 */
#include "push/push_batch.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString FrameLine = QStringLiteral("f");
const QString EndedLine = QStringLiteral("e");

QByteArray line(const QJsonArray &fields)
{
    return QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
}

// The key under which record is stored in collection, when it is a stored record of it.
QString storedKey(const QString &collection, const QJsonObject &record)
{
    const QString id = record.value("_id").toString();
    const QString prefix = collection + u'/';
    // An "_id" of "orders/42" in collection "orders" gives "42". A bare "orders/" or an id of
    // another collection gives an empty key, and the record goes as text.
    return id.startsWith(prefix) && id.size() > prefix.size() ? id.mid(prefix.size()) : QString();
}

} // namespace

QByteArray PushBatch::encode() const
{
    QByteArray text;
    for (const Principal &ended : endedSessions)
        text += line({EndedLine, ended.domain, ended.user, ended.session});
    for (const Frame &frame : frames) {
        text += line({FrameLine, frame.domain, frame.tag, frame.asList, frame.records.size()});
        for (const Record &record : frame.records) {
            const QString key = frame.byKey ? storedKey(frame.tag, record.object) : QString();
            if (key.isEmpty()) {
                text += record.text;
                text += '\n';
                continue;
            }
            // A one-element array serialised with its brackets cut off gives the key as a quoted,
            // escaped JSON string.
            const QByteArray quoted = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
            text += quoted.mid(1, quoted.size() - 2) + '\n';
        }
    }
    return text;
}

std::optional<PushBatch> PushBatch::decode(const QByteArray &text)
{
    PushBatch batch;
    const QList<QByteArray> lines = text.split('\n');
    // The text ends with a line break, so the last piece is empty.
    qsizetype i = 0;
    const qsizetype end = lines.size() - 1;
    while (i < end) {
        const QJsonArray fields = QJsonDocument::fromJson(lines.at(i++)).array();
        const QString kind = fields.at(0).toString();
        // An ended line of another size falls through and is refused, since its kind is not a
        // frame.
        if (kind == EndedLine && fields.size() == 4) {
            batch.endedSessions.append(
                {fields.at(1).toString(), fields.at(2).toString(), fields.at(3).toInteger()});
            continue;
        }
        const qint64 count = fields.at(4).toInteger(-1);
        // A missing count reads as -1. Because the count may not exceed the lines left, the record
        // loop never reads past end.
        if (kind != FrameLine || fields.size() != 5 || count < 1 || count > end - i)
            return std::nullopt;
        Frame frame{fields.at(1).toString(), fields.at(2).toString(), {}, fields.at(3).toBool()};
        frame.records.reserve(count);
        for (qint64 n = 0; n < count; ++n) {
            const QByteArray &record = lines.at(i++);
            // Wrapped in brackets, a key line parses as an array whose only string is the key.
            if (record.startsWith('"'))
                frame.records.append({QJsonObject(), QByteArray(),
                                      QJsonDocument::fromJson('[' + record + ']').array().at(0).toString()});
            else
                frame.records.append({QJsonObject(), record, QString()});
        }
        batch.frames.append(std::move(frame));
    }
    // Text not ended by a line break is refused. An empty text decodes to an empty batch.
    if (lines.isEmpty() || !lines.last().isEmpty())
        return std::nullopt;
    return batch;
}

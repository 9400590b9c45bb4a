/*
 * Reads the outbox folder's JSON files in file-name order; lastTo walks that list from its end,
 * and codeSentTo searches the text of the message lastTo finds.
 */
#include "outbox_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

OutboxReader::OutboxReader(const QString &dataDir)
    : m_folder(QDir(dataDir).filePath(QStringLiteral("outbox")))
{}

QList<QJsonObject> OutboxReader::messages() const
{
    QList<QJsonObject> messages;
    const QDir dir(m_folder);
    // A file that cannot be opened is skipped; one whose content is not a JSON object still adds
    // an empty object.
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            messages << QJsonDocument::fromJson(file.readAll()).object();
    }
    return messages;
}

QJsonObject OutboxReader::lastTo(const QString &to) const
{
    const QList<QJsonObject> all = messages();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->value("to").toString() == to)
            return *it;
    }
    return {};
}

QString OutboxReader::codeSentTo(const QString &to, int digits) const
{
    // The lookarounds reject digits inside a longer run: with 6 digits, "Code 123456, ref 1234567"
    // yields 123456, and the last qualifying run wins.
    const QRegularExpression pattern(QStringLiteral("(?<![0-9])[0-9]{%1}(?![0-9])").arg(digits));
    QString code;
    QRegularExpressionMatchIterator it = pattern.globalMatch(lastTo(to).value("text").toString());
    while (it.hasNext())
        code = it.next().captured();
    return code;
}

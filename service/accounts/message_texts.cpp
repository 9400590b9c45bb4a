/*
 * Loads the service's own texts from JSON language tables and recognizes a registration SMS. load
 * reads the built-in tr_TR table first, then every *.json in the given folder (or the built-in
 * folder) in name order. Each readable, non-empty table adds its registration text, reset subject
 * and reset text, each kept once. registrationTextOf matches a message against the collected
 * registration texts by prefix and a four-digit tail.
 */
#include "accounts/message_texts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcMessageTexts, "corvana.messages")

namespace {

constexpr qsizetype MaxSmsLength = 160;
const QString BuiltInFolder = QStringLiteral(":/service/locale");
const QString RegistrationKey = QStringLiteral("L435");
const QString ResetSubjectKey = QStringLiteral("L637");
const QString ResetTextKey = QStringLiteral("L638");
const QString CodePlace = QStringLiteral("%1");

QJsonObject readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMessageTexts) << "language table" << path << "cannot be read:" << file.errorString();
        return {};
    }
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll());
    if (!table.isObject())
        qCWarning(lcMessageTexts) << "language table" << path << "is not a JSON object";
    return table.object();
}

// The text under key, or an empty text (logged) when the table has none.
QString textOf(const QJsonObject &table, const QString &key, const QString &path)
{
    const QString text = table.value(key).toString();
    if (text.trimmed().isEmpty())
        qCWarning(lcMessageTexts) << "language table" << path << "holds no text" << key;
    return text;
}

void addUnique(QStringList &texts, const QString &text)
{
    if (!text.trimmed().isEmpty() && !texts.contains(text))
        texts.append(text);
}

} // namespace

MessageTexts MessageTexts::load(const QString &folder)
{
    // The built-in path comes first so its texts lead each list; when folder is empty the same
    // file is listed again, and removeDuplicates drops it.
    QStringList paths{BuiltInFolder + QStringLiteral("/tr_TR.json")};
    const QDir tables(folder.isEmpty() ? BuiltInFolder : folder);
    for (const QString &name : tables.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        paths.append(tables.filePath(name));
    paths.removeDuplicates();

    MessageTexts texts;
    for (const QString &path : paths) {
        const QJsonObject table = readTable(path);
        // An unreadable table or one that is not an object comes back as an empty object and is
        // skipped, as is a valid but empty table.
        if (table.isEmpty())
            continue;
        addUnique(texts.registration, textOf(table, RegistrationKey, path));
        addUnique(texts.resetSubjects, textOf(table, ResetSubjectKey, path));
        const QString reset = textOf(table, ResetTextKey, path);
        // A reset text needs "%1" exactly once: "code %1, again %1" counts 2 and is only logged.
        // An empty text goes on to addUnique, which discards it.
        if (!reset.isEmpty() && reset.count(CodePlace) != 1)
            qCWarning(lcMessageTexts)
                << "language table" << path << "has no single place for the code in" << ResetTextKey;
        else
            addUnique(texts.resetTexts, reset);
    }
    return texts;
}

QString MessageTexts::registrationTextOf(const QString &message) const
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // A message longer than one 160-character SMS is refused before any text is compared.
    if (message.size() > MaxSmsLength)
        return {};
    for (const QString &text : registration) {
        // Length and prefix pick the text: for a 5-character text, a matching message has 9
        // characters. If the 4-character tail is not all ASCII digits, empty is returned at once
        // and later texts are not tried.
        if (message.size() == text.size() + 4 && message.startsWith(text))
            return fourDigits.match(message.mid(text.size())).hasMatch() ? text : QString();
    }
    return {};
}

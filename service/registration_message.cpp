/*
 * Loads the registration texts of the language tables and recognises a message that is one of them
 * followed by a four-digit code; loadTexts' result is what codeOf is given.
 */
#include "registration_message.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcRegistration, "corvana.registration")

namespace RegistrationMessage {

namespace {

constexpr qsizetype MaxLength = 160;
const QString BuiltInFolder = QStringLiteral(":/service/locale");
const QString TextKey = QStringLiteral("L435");

// The registration text of one table, or an empty text (logged) when it has none.
QString textOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRegistration) << "language table" << path << "cannot be read:" << file.errorString();
        return {};
    }
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll());
    const QString text = table.object().value(TextKey).toString();
    // A document that is no object gives an empty object, so its text is empty too.
    if (!table.isObject() || text.isEmpty())
        qCWarning(lcRegistration) << "language table" << path << "holds no registration text";
    return text;
}

} // namespace

QStringList loadTexts(const QString &folder)
{
    // The built-in Turkish table is read first, whatever folder holds.
    QStringList texts{textOf(BuiltInFolder + QStringLiteral("/tr_TR.json"))};
    const QDir tables(folder.isEmpty() ? BuiltInFolder : folder);
    for (const QString &name : tables.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        texts.append(textOf(tables.filePath(name)));
    // Without this an empty text would let a bare four-digit message match.
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

QString codeOf(const QString &message, const QStringList &texts)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (message.size() > MaxLength)
        return {};
    for (const QString &text : texts) {
        // For example, text "Code: " (6 characters) matches "Code: 1234" (10); the first text that
        // matches decides, and a tail that is not four digits gives an empty result.
        if (message.size() == text.size() + 4 && message.startsWith(text)) {
            const QString code = message.mid(text.size());
            return fourDigits.match(code).hasMatch() ? code : QString();
        }
    }
    return {};
}

} // namespace RegistrationMessage

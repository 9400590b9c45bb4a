#include "protocol/envelope.h"

#include "protocol/service_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Whether no object in the JSON text has more than maxMembers members, by one pass over the
// text that counts the colons outside strings at each level (malformed text is left to the parser).
bool membersWithin(const QByteArray &json, int maxMembers)
{
    QList<int> levels; // members so far of each open object; -1 for an open array
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
            levels.append(0);
            break;
        case '[':
            levels.append(-1);
            break;
        case '}':
        case ']':
            if (!levels.isEmpty())
                levels.removeLast();
            break;
        case ':':
            if (!levels.isEmpty() && levels.last() >= 0 && ++levels.last() > maxMembers)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Where the first text in value, a value or a member's name, holds a UTF-16 surrogate without its
// other half (no character, and a text PostgreSQL cannot keep): the path of the value
// (".record.tags[2]"), or of the object whose member's name it is, with "{}" after it.
std::optional<QStringList> loneSurrogateAt(const QJsonValue &value)
{
    const auto under = [](QString segment, std::optional<QStringList> path) {
        if (path)
            path->prepend(std::move(segment));
        return path;
    };
    if (value.isString())
        return value.toString().isValidUtf16() ? std::nullopt : std::optional<QStringList>(QStringList());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (std::optional<QStringList> path = loneSurrogateAt(array.at(i)))
                return under(QStringLiteral("[%1]").arg(i), std::move(path));
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.key().isValidUtf16())
                return QStringList{QStringLiteral("{}")};
            if (std::optional<QStringList> path = loneSurrogateAt(it.value()))
                return under(u'.' + it.key(), std::move(path));
        }
    }
    return std::nullopt;
}

// Refuses data holding a lone surrogate, naming its member: SQLite would keep such a text and
// PostgreSQL could not, so neither store does. (A surrogate reaches the service only as a "\\u"
// escape, the parser refusing one in UTF-8: a body without such an escape is not walked.)
void requireWholeCharacters(const QByteArray &body, const QJsonObject &data)
{
    if (!body.contains("\\ud") && !body.contains("\\uD"))
        return;
    std::optional<QStringList> path = loneSurrogateAt(data);
    if (!path)
        return;
    const bool name = path->last() == u"{}";
    if (name)
        path->removeLast();
    const QString member = QStringLiteral("data") + path->join(QString());
    throw ServiceError(
        ErrorCode::BadRequest,
        (name ? QStringLiteral("a member's name in \"%1\"") : QStringLiteral("\"%1\"")).arg(member) +
            QStringLiteral(" holds half of a UTF-16 surrogate pair"));
}

} // namespace

Envelope Envelope::decode(const QByteArray &body, int maxMembers)
{
    if (!membersWithin(body, maxMembers))
        throw ServiceError(ErrorCode::BadRequest,
                           QStringLiteral("an object of the body has too many members"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("the body is not a JSON object"));
    const QJsonObject envelope = doc.object();
    const QJsonValue action = envelope.value("action");
    const QJsonValue data = envelope.value("data");
    if (!action.isString() || action.toString().isEmpty())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("missing action"));
    if (!data.isUndefined() && !data.isObject())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("data must be an object"));
    requireWholeCharacters(body, data.toObject());
    return {action.toString(), data.toObject()};
}

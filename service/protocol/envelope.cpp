#include "protocol/envelope.h"

#include "protocol/service_error.h"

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
    return {action.toString(), data.toObject()};
}

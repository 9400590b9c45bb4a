/*
 * Parses a "/run" body into an Envelope and throws bad_request for malformed JSON, a non-object, a
 * missing or empty text action, or a data member that is present but not an object.
 */
#include "envelope.h"

#include "service_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

Envelope Envelope::decode(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("the body is not a JSON object"));
    const QJsonObject envelope = doc.object();
    const QJsonValue action = envelope.value("action");
    const QJsonValue data = envelope.value("data");
    if (!action.isString() || action.toString().isEmpty())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("missing action"));
    // An absent data becomes an empty object, while an explicit null is not an object and is
    // refused.
    if (!data.isUndefined() && !data.isObject())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("data must be an object"));
    return {action.toString(), data.toObject()};
}

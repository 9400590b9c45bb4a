/*
 * A Reply holds either a JSON value or ready JSON text. body() gives the bytes to send, value()
 * gives the JSON, decoding stored text when needed, and errorCode() reads the code only from a
 * value reply.
 */
#include "protocol/reply.h"

#include <QJsonDocument>

Reply Reply::jsonText(QByteArray text)
{
    // The null value is never read while m_text is set.
    Reply reply{QJsonValue()};
    reply.m_text = std::move(text);
    return reply;
}

QByteArray Reply::body() const
{
    if (m_text)
        return *m_text;
    switch (m_value.type()) {
    case QJsonValue::Bool:
        return m_value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QJsonValue::Object:
        return QJsonDocument(m_value.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array:
        return QJsonDocument(m_value.toArray()).toJson(QJsonDocument::Compact);
    // Strings, numbers, null and undefined values all go out as the body `null`.
    default:
        return QByteArrayLiteral("null");
    }
}

QJsonValue Reply::value() const
{
    if (!m_text)
        return m_value;
    const QJsonDocument doc = QJsonDocument::fromJson(*m_text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QString Reply::errorCode() const
{
    if (m_text || !m_value.isObject())
        return {};
    const QJsonValue error = m_value.toObject().value("error");
    // An error of "denied|no role" gives "denied". Text without "|" is returned whole.
    return error.isUndefined() ? QString() : error.toString().section(u'|', 0, 0);
}

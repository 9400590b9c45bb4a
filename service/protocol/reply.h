#pragma once

#include <optional>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// What an action answers: a JSON value (true and false go out as the bare bodies `true` and
// `false`), or JSON text already written, such as a page that passes stored records on as they
// are kept instead of decoding and encoding each of them again.
class Reply
{
public:
    Reply(const QJsonValue &value) : m_value(value) {}
    Reply(const QJsonObject &object) : m_value(object) {}
    Reply(const QJsonArray &array) : m_value(array) {}

    // text must be one valid JSON object or array.
    static Reply jsonText(QByteArray text);

    QByteArray body() const;
    // The reply as a JSON value (decoding JSON text).
    QJsonValue value() const;
    operator QJsonValue() const { return value(); }
    // The code before "|" of an "error" member, or an empty text.
    QString errorCode() const;

private:
    QJsonValue m_value;
    std::optional<QByteArray> m_text;
};

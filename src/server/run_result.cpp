/*
 * Classifies a reply body. Exactly "true" or "false" becomes a boolean, and any other body is kept
 * as text. A default RunResult holds monostate, which isFailure reports as the failure case.
 * parseResponse reads only the text case as JSON.
 */
#include "server/run_result.h"

#include <QJsonArray>
#include <QJsonDocument>

RunResult RunResult::fromBody(const QByteArray &body)
{
    RunResult result;
    // The comparison is byte-exact, so "True" or "true\n" is kept as text.
    if (body == "true")
        result.m_value = true;
    else if (body == "false")
        result.m_value = false;
    else
        result.m_value = QString::fromUtf8(body);
    return result;
}

std::optional<bool> RunResult::boolean() const
{
    if (const bool *value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<QString> RunResult::text() const
{
    if (const QString *value = std::get_if<QString>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<QJsonObject> parseResponse(const RunResult &result)
{
    const std::optional<QString> text = result.text();
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (document.isObject())
        return document.object();
    // An array reply yields its first element only when that is an object. For example,
    // [{...},{...}] gives the first record, while [] or [1] gives nothing.
    if (document.isArray() && !document.array().isEmpty() && document.array().first().isObject())
        return document.array().first().toObject();
    return std::nullopt;
}

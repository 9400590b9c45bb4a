#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

// What `Server::run` hands back: the boolean answer of a bare `true` or `false` body, the reply body
// as text, or nothing after a failure that has already been shown to the user.
class RunResult
{
public:
    RunResult() = default;
    static RunResult fromBody(const QByteArray &body);

    bool isFailure() const { return std::holds_alternative<std::monostate>(m_value); }
    std::optional<bool> boolean() const;
    std::optional<QString> text() const;

private:
    std::variant<std::monostate, bool, QString> m_value;
};

// The reply as a JSON object: an object body gives itself, an array body its first element when that
// is an object. Anything else (a failure, a boolean, an empty array, a number, text that is not
// JSON) gives no value.
std::optional<QJsonObject> parseResponse(const RunResult &result);

#pragma once

#include <QString>
#include <stdexcept>

// An application error answered as HTTP 200 with {"error": "code|message"}. Handlers throw it;
// the dispatcher rolls the request's transaction back and writes the reply.
class ServiceError : public std::runtime_error
{
public:
    ServiceError(QString code, QString message)
        : std::runtime_error(code.toStdString()), m_code(std::move(code)), m_message(std::move(message))
    {}

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    QString text() const { return m_message.isEmpty() ? m_code : m_code + u'|' + m_message; }

    // Marks the error to be answered inside {"data": …} as well, as an action whose replies
    // travel there answers its errors.
    ServiceError &inData()
    {
        m_inData = true;
        return *this;
    }
    bool isInData() const { return m_inData; }

private:
    QString m_code;
    QString m_message;
    bool m_inData = false;
};

namespace ErrorCode {
inline const QString NotFound = QStringLiteral("not_found");
inline const QString Unauthorized = QStringLiteral("unauthorized");
inline const QString Forbidden = QStringLiteral("forbidden");
inline const QString BadRequest = QStringLiteral("bad_request");
inline const QString BadQuery = QStringLiteral("bad_query");
inline const QString CursorExpired = QStringLiteral("cursor_expired");
inline const QString TooManyRequests = QStringLiteral("too_many_requests");
inline const QString Internal = QStringLiteral("internal");
} // namespace ErrorCode

// Throws "bad_request" with why as its message.
[[noreturn]] inline void badRequest(const QString &why)
{
    throw ServiceError(ErrorCode::BadRequest, why);
}

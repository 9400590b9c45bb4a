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

// Every error code the service answers with; language tables hold a text for each.
namespace ErrorCode {
inline const QString NotFound = QStringLiteral("not_found");
inline const QString Unauthorized = QStringLiteral("unauthorized");
inline const QString Forbidden = QStringLiteral("forbidden");
inline const QString BadRequest = QStringLiteral("bad_request");
inline const QString BadQuery = QStringLiteral("bad_query");
inline const QString CursorExpired = QStringLiteral("cursor_expired");
inline const QString TooManyRequests = QStringLiteral("too_many_requests");
inline const QString Internal = QStringLiteral("internal");
// Not answered in time (the store is slow or stalled, or the request waited behind others): nothing
// of it is stored, and it may be sent again.
inline const QString Busy = QStringLiteral("busy");
inline const QString UserTaken = QStringLiteral("user_taken");
inline const QString Unavailable = QStringLiteral("unavailable");
inline const QString WrongCredentials = QStringLiteral("S4");
inline const QString UserPassive = QStringLiteral("user_passive");
inline const QString TooManyAttempts = QStringLiteral("too_many_attempts");
inline const QString LoginTaken = QStringLiteral("login_taken");
inline const QString WrongCode = QStringLiteral("wrong_code");
inline const QString CodeExpired = QStringLiteral("code_expired");
inline const QString CodeLocked = QStringLiteral("code_locked");
inline const QString UserNotFound = QStringLiteral("user_not_found");
inline const QString FileExists = QStringLiteral("file_exists");
inline const QString TooLarge = QStringLiteral("too_large");
// The record was changed or archived by someone else since the writer loaded it.
inline const QString Conflict = QStringLiteral("conflict");
} // namespace ErrorCode

// "busy": the request was not done in time (a slow or stalled store, a long wait behind others)
// and stored nothing; sent again, it may well succeed.
inline ServiceError tooLate()
{
    return ServiceError(ErrorCode::Busy, QStringLiteral("the request took too long; try again in a moment"));
}

// "busy" too: the database does not answer (a restart of its server, a network fault); nothing of
// the request is stored, and sent again once it answers, it succeeds.
inline ServiceError databaseAway()
{
    return ServiceError(ErrorCode::Busy,
                        QStringLiteral("the database does not answer; try again in a moment"));
}

// Throws "bad_request" with why as its message.
[[noreturn]] inline void badRequest(const QString &why)
{
    throw ServiceError(ErrorCode::BadRequest, why);
}

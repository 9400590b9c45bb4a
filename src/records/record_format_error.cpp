/*
 * Builds the text of a record format error and keeps its three parts separately, so nestedIn can
 * extend the member path without parsing the message.
 */
#include "record_format_error.h"

namespace {

QString composeMessage(const QString &recordType, const QString &member, const QString &problem)
{
    return QStringLiteral("%1: \"%2\" %3").arg(recordType, member, problem);
}

} // namespace

RecordFormatError::RecordFormatError(const QString &recordType, const QString &member, const QString &problem)
    : std::runtime_error(composeMessage(recordType, member, problem).toStdString()), m_recordType(recordType),
      m_member(member), m_problem(problem)
{}

QString RecordFormatError::message() const
{
    return composeMessage(m_recordType, m_member, m_problem);
}

RecordFormatError RecordFormatError::nestedIn(const QString &recordType, const QString &parentMember) const
{
    // For example, a "quantity" error nested under "work_items[2]" becomes member
    // "work_items[2].quantity" of the outer record type, with the same problem.
    return RecordFormatError(recordType, parentMember + u'.' + m_member, m_problem);
}

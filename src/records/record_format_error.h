#pragma once

#include <QString>

#include <stdexcept>

// Thrown by the records' fromJson when a member holds a value of the wrong JSON type.
// `member` is the path of the offending member inside the record ("hourly_rates.USD",
// "work_items[2].quantity"); the caller catches it and reports message().
class RecordFormatError : public std::runtime_error
{
public:
    RecordFormatError(const QString &recordType, const QString &member, const QString &problem);

    QString recordType() const { return m_recordType; }
    QString member() const { return m_member; }
    QString problem() const { return m_problem; }
    QString message() const;

    // The same error seen from the record that holds this one under `parentMember`.
    RecordFormatError nestedIn(const QString &recordType, const QString &parentMember) const;

private:
    QString m_recordType;
    QString m_member;
    QString m_problem;
};

#pragma once

#include "record_format_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <optional>

// Typed reads of one record's JSON members. Every read treats an absent member and null alike
// (std::nullopt, or a null QJsonValue) and throws RecordFormatError naming the member when the
// value has another JSON type. Callers apply their defaults with value_or().
class JsonReader
{
public:
    JsonReader(const QJsonObject &object, const char *recordType);

    // The value exactly as received, without any test; absent reads as null.
    QJsonValue asReceived(const char *key) const;

    std::optional<QString> text(const char *key) const;
    std::optional<bool> boolean(const char *key) const;
    // A JSON number without a fraction that fits into 64 bits.
    std::optional<qint64> integer(const char *key) const;
    // Any JSON number.
    std::optional<double> number(const char *key) const;
    // A JSON number, or a text holding a decimal number ("1.5").
    std::optional<double> numericText(const char *key) const;
    // A JSON number or text read as an integer; anything unreadable gives std::nullopt, never an error.
    std::optional<qint64> integerOrNothing(const char *key) const;
    // A 32-bit ARGB colour stored as one JSON integer; bits above 31 are ignored.
    std::optional<quint32> argb(const char *key) const;

    std::optional<QJsonArray> list(const char *key) const;
    std::optional<QStringList> textList(const char *key) const;
    // A list whose elements are each turned into their text form (5 gives "5").
    std::optional<QStringList> textFormList(const char *key) const;

    // A nested record read by Record::fromJson.
    template<class Record> std::optional<Record> record(const char *key) const
    {
        const QJsonValue value = present(key);
        if (value.isNull())
            return std::nullopt;
        return readNested<Record>(value, QString::fromLatin1(key));
    }

    // A list of nested records, each element an object read by Record::fromJson.
    template<class Record> std::optional<QList<Record>> recordList(const char *key) const
    {
        const std::optional<QJsonArray> array = list(key);
        if (!array)
            return std::nullopt;
        QList<Record> records;
        records.reserve(array->size());
        for (qsizetype i = 0; i < array->size(); ++i)
            records.append(readNested<Record>(array->at(i), QStringLiteral("%1[%2]").arg(key).arg(i)));
        return records;
    }

private:
    QJsonValue present(const char *key) const;
    [[noreturn]] void fail(const QString &member, const QJsonValue &value, const QString &expected) const;

    template<class Record> Record readNested(const QJsonValue &value, const QString &member) const
    {
        if (!value.isObject())
            fail(member, value, QStringLiteral("bir nesne"));
        try {
            return Record::fromJson(value.toObject());
        } catch (const RecordFormatError &error) {
            throw error.nestedIn(m_recordType, member);
        }
    }

    QJsonObject m_object;
    QString m_recordType;
};

#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Conversions of record members to JSON values for the records' toJson: an empty optional is
// written as null, nested records through their own toJson.
namespace JsonWriter {

inline QJsonValue toJsonValue(const QJsonValue &value)
{
    return value;
}
inline QJsonValue toJsonValue(const QString &value)
{
    return value;
}
inline QJsonValue toJsonValue(qint64 value)
{
    return value;
}
// Colours are 32-bit ARGB integers.
inline QJsonValue toJsonValue(quint32 value)
{
    return qint64(value);
}
inline QJsonValue toJsonValue(double value)
{
    return value;
}
inline QJsonValue toJsonValue(bool value)
{
    return value;
}

template<class Record>
requires requires(const Record &record)
{
    record.toJson();
}
QJsonValue toJsonValue(const Record &record)
{
    return record.toJson();
}

template<class T> QJsonValue toJsonValue(const QList<T> &list)
{
    QJsonArray array;
    for (const T &element : list)
        array.append(toJsonValue(element));
    return array;
}

template<class T> QJsonValue toJsonValue(const std::optional<T> &value)
{
    return value ? toJsonValue(*value) : QJsonValue();
}

} // namespace JsonWriter

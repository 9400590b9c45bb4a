#pragma once

#include <QJsonObject>
#include <QStringList>

#include <functional>

// One record type seen through its JSON form, so that one table can hold rows of every type.
struct RecordKind
{
    // Every key the type can write.
    QStringList keys;
    // toJson of a new record.
    std::function<QJsonObject()> writeNew;
    // toJson of fromJson.
    std::function<QJsonObject(const QJsonObject &)> readWrite;
    // Whether the deep copy of fromJson equals the record it was made from.
    std::function<bool(const QJsonObject &)> copyEqualsOriginal;
};

// The kind of a record type by its class name ("LedgerModel").
const RecordKind &recordKind(const QString &typeName);

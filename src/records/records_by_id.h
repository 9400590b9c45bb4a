#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <type_traits>

// The "_id" of a record, or the empty text when it has none.
template<typename Record> QString recordId(const Record &record)
{
    if constexpr (std::is_same_v<decltype(record.id), QJsonValue>)
        return record.id.toString();
    else
        return record.id.value_or(QString());
}

// The records of a list by their "_id", for lookups that must not scan the list; the first record
// of an id counts and records without one are left out.
template<class Record>
QHash<QString, std::shared_ptr<Record>> recordsById(const QList<std::shared_ptr<Record>> &records)
{
    QHash<QString, std::shared_ptr<Record>> index;
    index.reserve(records.size());
    for (const auto &record : records) {
        if (record->id && !index.contains(*record->id))
            index.insert(*record->id, record);
    }
    return index;
}

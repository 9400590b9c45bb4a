#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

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

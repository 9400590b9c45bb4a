#pragma once

#include "records/record_format_error.h"

#include <QDebug>
#include <QJsonArray>
#include <QList>

#include <memory>

// The records of one answer read as `Record`; values that are no object or cannot be read as the
// record are left out and logged.
template<typename Record> QList<std::shared_ptr<Record>> readRecords(const QJsonArray &records)
{
    QList<std::shared_ptr<Record>> result;
    result.reserve(records.size());
    for (const QJsonValue &value : records) {
        if (!value.isObject())
            continue;
        try {
            result.append(std::make_shared<Record>(Record::fromJson(value.toObject())));
        } catch (const RecordFormatError &error) {
            qWarning().noquote() << "Okunamayan kayıt atlandı:" << error.message();
        }
    }
    return result;
}

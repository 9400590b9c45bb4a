#pragma once

#include "utils/record_changes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// What a listener of one change signal hears while the recorder lives: every record, in order, and
// how many notices brought them. Tests wait on it for a push to have arrived.
//
//     HeardChanges<EmployeeModel> heard(employeeChanges());
//     …
//     QTRY_VERIFY(heard.has(id));
template<typename Record> class HeardChanges
{
public:
    explicit HeardChanges(RecordChanges<Record> &changes)
    {
        changes.listen(&m_context, [this](const QList<std::shared_ptr<Record>> &records) {
            m_records.append(records);
            ++m_notices;
        });
    }

    const QList<std::shared_ptr<Record>> &records() const { return m_records; }
    int notices() const { return m_notices; }
    // Whether a record with this "_id" has been heard.
    bool has(const QString &id) const { return latest(id) != nullptr; }
    // The last record heard with this "_id"; null when none.
    std::shared_ptr<Record> latest(const QString &id) const { return latestWithId(m_records, id); }
    // The "_id"s heard, in order, one entry per record.
    QStringList ids() const
    {
        QStringList list;
        for (const std::shared_ptr<Record> &record : m_records)
            list.append(recordId(*record));
        return list;
    }
    void clear()
    {
        m_records.clear();
        m_notices = 0;
    }

private:
    QObject m_context;
    QList<std::shared_ptr<Record>> m_records;
    int m_notices = 0;
};

#pragma once

#include "records/records_by_id.h"
#include "utils/observable_list.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

// The row of each record id in one observable list of records, kept in step with the list's changes
// so that replacing a pushed record never scans the whole list. The first row of an id counts.
template<typename Record> class RecordIdIndex
{
public:
    using List = ObservableList<std::shared_ptr<Record>>;

    explicit RecordIdIndex(List &list) : m_list(list)
    {
        m_listening = list.listen(&list, [this] { onListChanged(); });
    }
    // The list outlives most indexes: stop listening with the index.
    ~RecordIdIndex() { QObject::disconnect(m_listening); }
    RecordIdIndex(const RecordIdIndex &) = delete;
    RecordIdIndex &operator=(const RecordIdIndex &) = delete;

    // The first row holding `id`, or -1.
    qsizetype rowOf(const QString &id)
    {
        if (m_stale)
            rebuild();
        return id.isEmpty() ? -1 : m_rows.value(id, -1);
    }

    // Replaces the first element with the record's id, or appends the record when there is none.
    void upsert(std::shared_ptr<Record> record)
    {
        const qsizetype row = rowOf(recordId(*record));
        if (row >= 0)
            m_list.replaceAt(row, std::move(record));
        else
            m_list.append(std::move(record));
    }

    // Upserts each record in order; more than one replace the list whole, with one notice.
    void upsertAll(const QList<std::shared_ptr<Record>> &records)
    {
        if (records.size() == 1) {
            upsert(records.first());
            return;
        }
        if (records.isEmpty())
            return;
        QList<std::shared_ptr<Record>> items = m_list.value();
        QHash<QString, qsizetype> rows = rowsOf(items);
        for (const std::shared_ptr<Record> &record : records) {
            const QString id = recordId(*record);
            const qsizetype row = rows.value(id, -1);
            if (row >= 0) {
                items[row] = record;
                continue;
            }
            if (!id.isEmpty())
                rows.insert(id, items.size());
            items.append(record);
        }
        m_list.replaceAll(std::move(items));
    }

private:
    void onListChanged()
    {
        if (m_stale)
            return;
        const ListChange change = m_list.lastChange();
        switch (change.kind) {
        case ListChange::Reset:
            m_stale = true;
            return;
        case ListChange::Removed:
            forgetRow(change.row);
            return;
        case ListChange::Inserted: {
            for (qsizetype &row : m_rows) {
                if (row >= change.row)
                    ++row;
            }
            const QString id = recordId(*m_list.at(change.row));
            if (m_rows.contains(id))
                m_stale = true; // an id held twice: the new row may be its first
            else if (!id.isEmpty())
                m_rows.insert(id, change.row);
            return;
        }
        case ListChange::Appended: {
            const QString id = recordId(*m_list.at(change.row));
            if (!id.isEmpty() && !m_rows.contains(id))
                m_rows.insert(id, change.row);
            return;
        }
        case ListChange::Replaced:
            // Still right when each element kept its id (the only replacement the push makes).
            for (qsizetype row = change.row; row < change.row + change.count && !m_stale; ++row) {
                const QString id = recordId(*m_list.at(row));
                m_stale = id.isEmpty() || m_rows.value(id, -1) != row;
            }
            return;
        }
    }

    // The removed row's id goes and every later row moves up by one.
    void forgetRow(qsizetype removed)
    {
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (it.value() == removed) {
                it = m_rows.erase(it);
                continue;
            }
            if (it.value() > removed)
                --it.value();
            ++it;
        }
        // A list with ids held twice (or none) has rows the hash does not list: rebuilt at the next
        // look-up.
        m_stale = m_rows.size() != m_list.size();
    }

    static QHash<QString, qsizetype> rowsOf(const QList<std::shared_ptr<Record>> &items)
    {
        QHash<QString, qsizetype> rows;
        rows.reserve(items.size());
        for (qsizetype row = 0; row < items.size(); ++row) {
            const QString id = recordId(*items.at(row));
            if (!id.isEmpty() && !rows.contains(id))
                rows.insert(id, row);
        }
        return rows;
    }

    void rebuild()
    {
        m_rows = rowsOf(m_list.value());
        m_stale = false;
    }

    List &m_list;
    QMetaObject::Connection m_listening;
    QHash<QString, qsizetype> m_rows;
    bool m_stale = true;
};

#pragma once

#include "utils/observable_list.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

// The "_id" of a record, or the empty text when it has none.
template<typename Record> QString recordId(const Record &record)
{
    if constexpr (std::is_same_v<decltype(record.id), QJsonValue>)
        return record.id.toString();
    else
        return record.id.value_or(QString());
}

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

private:
    void onListChanged()
    {
        if (m_stale)
            return;
        const ListChange change = m_list.lastChange();
        if (change.kind == ListChange::Reset) {
            m_stale = true;
            return;
        }
        if (change.kind == ListChange::Removed) {
            forgetRow(change.row);
            return;
        }
        const QString id = recordId(*m_list.at(change.row));
        switch (change.kind) {
        case ListChange::Appended:
            if (!id.isEmpty() && !m_rows.contains(id))
                m_rows.insert(id, change.row);
            break;
        case ListChange::Replaced:
            // Still right when the element kept its id (the only replacement the push makes).
            m_stale = id.isEmpty() || m_rows.value(id, -1) != change.row;
            break;
        default:
            break;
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

    void rebuild()
    {
        m_rows.clear();
        m_rows.reserve(m_list.size());
        const auto &items = m_list.value();
        for (qsizetype row = 0; row < items.size(); ++row) {
            const QString id = recordId(*items.at(row));
            if (!id.isEmpty() && !m_rows.contains(id))
                m_rows.insert(id, row);
        }
        m_stale = false;
    }

    List &m_list;
    QMetaObject::Connection m_listening;
    QHash<QString, qsizetype> m_rows;
    bool m_stale = true;
};

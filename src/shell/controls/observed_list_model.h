#pragma once

#include "utils/global_state.h"

#include <QAbstractListModel>

#include <memory>

// The rows of a page's observable record list, one per record in the list's order. The model
// follows each change of the list row by row (append, insert, replace, remove) and resets only when the
// whole list is replaced; it keeps its own copy of the row order so that its views always see the
// rows of the last announced change. Subclasses give the rows' data.
template<typename Record> class ObservedListModel : public QAbstractListModel
{
public:
    explicit ObservedListModel(RecordList<Record> &list, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_list(list), m_rows(list.value())
    {
        list.listen(this, [this] { follow(); });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    // The record of a row; null outside the list.
    std::shared_ptr<Record> record(int row) const
    {
        return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
    }

private:
    void follow()
    {
        const ListChange change = m_list.lastChange();
        const int row = int(change.row);
        switch (change.kind) {
        case ListChange::Appended:
            beginInsertRows({}, row, row);
            m_rows.append(m_list.at(row));
            endInsertRows();
            return;
        case ListChange::Inserted:
            beginInsertRows({}, row, row);
            m_rows.insert(row, m_list.at(row));
            endInsertRows();
            return;
        case ListChange::Replaced: {
            const int last = int(change.row + change.count - 1);
            for (int replaced = row; replaced <= last; ++replaced)
                m_rows[replaced] = m_list.at(replaced);
            Q_EMIT dataChanged(index(row), index(last));
            return;
        }
        case ListChange::Removed:
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
            return;
        case ListChange::Reset:
            beginResetModel();
            m_rows = m_list.value();
            endResetModel();
            return;
        }
    }

    RecordList<Record> &m_list;
    QList<std::shared_ptr<Record>> m_rows;
};

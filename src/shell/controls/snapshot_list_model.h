#pragma once

#include "server/record_id_index.h"

#include <QAbstractListModel>

#include <algorithm>
#include <memory>

// The rows of a list that a page works out anew (filtered, sorted) on every change. A new list of
// the same records in the same order updates the rows in place, so the view keeps its current row
// and scroll position; any other list resets the model. Subclasses give the rows' data.
template<typename Record> class SnapshotListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<std::shared_ptr<Record>> &rows)
    {
        const auto sameId = [](const std::shared_ptr<Record> &a, const std::shared_ptr<Record> &b) {
            return (a ? recordId(*a) : QString()) == (b ? recordId(*b) : QString());
        };
        if (rows.size() != m_rows.size() ||
            !std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), sameId)) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        m_rows = rows;
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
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
    QList<std::shared_ptr<Record>> m_rows;
};

#pragma once

#include "server/record_id_index.h"

#include <QAbstractListModel>

#include <algorithm>
#include <memory>

// The rows of a list that a page works out anew (filtered, sorted) on every change. A new list of
// the same records in the same order updates the rows in place, and one with a single record more or
// less inserts or removes that row, so the view keeps its current row and scroll position; any other
// list resets the model. Subclasses give the rows' data.
template<typename Record> class SnapshotListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<std::shared_ptr<Record>> &rows)
    {
        const qsizetype changed = firstDifference(rows);
        if (changed == rows.size() && rows.size() == m_rows.size()) {
            m_rows = rows;
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
            return;
        }
        // One record more or less (a pushed one, an archived one): that row alone comes or goes.
        const int row = int(changed);
        if (rows.size() == m_rows.size() + 1 && sameIds(rows, row + 1, m_rows, row)) {
            beginInsertRows({}, row, row);
            m_rows = rows;
            endInsertRows();
        } else if (rows.size() + 1 == m_rows.size() && sameIds(rows, row, m_rows, row + 1)) {
            beginRemoveRows({}, row, row);
            m_rows = rows;
            endRemoveRows();
        } else {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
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
    static QString idOf(const std::shared_ptr<Record> &record)
    {
        return record ? recordId(*record) : QString();
    }

    // The first position where `rows` and the shown rows hold different records.
    qsizetype firstDifference(const QList<std::shared_ptr<Record>> &rows) const
    {
        const qsizetype common = std::min(rows.size(), m_rows.size());
        for (qsizetype i = 0; i < common; ++i)
            if (idOf(rows.at(i)) != idOf(m_rows.at(i)))
                return i;
        return common;
    }

    // Whether the tails of two lists from the given positions hold the same records.
    static bool sameIds(const QList<std::shared_ptr<Record>> &a, qsizetype fromA,
                        const QList<std::shared_ptr<Record>> &b, qsizetype fromB)
    {
        return a.size() - fromA == b.size() - fromB &&
               std::equal(a.cbegin() + fromA, a.cend(), b.cbegin() + fromB,
                          [](const auto &x, const auto &y) { return idOf(x) == idOf(y); });
    }

    QList<std::shared_ptr<Record>> m_rows;
};

/*
 * Serves picker entries to a view. setEntries replaces all of them inside a model reset, and data
 * answers the title, subtitle and id roles for top-level rows.
 */
#include "shell/controls/source_list_model.h"

void SourceListModel::setEntries(QList<SourceEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int SourceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SourceListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes, child indexes and out-of-range rows get an empty value, so the row read
    // below is in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SourceEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.title;
    case SubtitleRole:
        return entry.subtitle;
    case IdRole:
        return sourceId(entry.record);
    default:
        return {};
    }
}

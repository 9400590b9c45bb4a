/*
 * Declares the picker dialog's list model, with two custom roles after Qt::UserRole and direct
 * access to an entry by row.
 */
#pragma once

#include "shell/controls/source_entry.h"

#include <QAbstractListModel>

// The entries a counterpart picker's dialog lists.
class SourceListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // IdRole follows as Qt::UserRole + 2.
    enum Role { SubtitleRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<SourceEntry> entries);
    const SourceEntry &entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<SourceEntry> m_entries;
};

#pragma once

#include "documents/file_tree.h"

#include <QAbstractListModel>

// The rows of the folder an explorer shows (`folderContents`), in view order. Counts of the folder
// rows come from the explorer's tree.
class FolderContentsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1, // "3 öğe", a file's size, or nothing for an empty folder
        IdRole,
        IsFolderRole,
        IsOpenFolderRole, // a folder that holds entries
        LocationRole,
        ColorRole, // a folder's colour as QColor
    };

    explicit FolderContentsModel(const FileTree &tree, QObject *parent = nullptr);

    void setEntries(const QList<FileEntry> &entries);
    // Follows one change of the tree while `directory` is shown: the entry's row leaves, moves, is
    // replaced or arrives; folder rows whose counts may have changed are repainted.
    void follow(const FileTree::Change &change, const QString &directory);

    const FileEntry &entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const FileTree &m_tree;
    QList<FileEntry> m_entries;
};

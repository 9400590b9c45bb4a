/*
 * Keeps a flat list model of the shown folder's entries in step with the tree it was built with.
 * setEntries swaps the whole list in with a model reset, and follow applies one tree change at a
 * time as a row removal, insertion, move or in-place replacement. After each change, follow
 * repaints the subtitle and open-folder roles of every row. data reads titles, ids, locations and
 * colours from the stored entries, but asks the tree for folder counts. The model holds only a
 * reference to the tree, so the tree must outlive it.
 */
#include "documents/folder_contents_model.h"

#include "documents/file_entry_text.h"
#include "records/file_system_model.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QColor>

FolderContentsModel::FolderContentsModel(const FileTree &tree, QObject *parent)
    : QAbstractListModel(parent), m_tree(tree)
{}

void FolderContentsModel::setEntries(const QList<FileEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void FolderContentsModel::follow(const FileTree::Change &change, const QString &directory)
{
    // A side of the change counts only when it lies in `directory`; a negative row means the entry
    // is absent on that side, so a change in another folder touches no row here.
    const bool wasShown = change.oldRow >= 0 && change.oldDirectory == directory;
    const bool isShown = change.newRow >= 0 && change.newDirectory == directory;
    const qsizetype from = change.oldRow;
    const qsizetype to = change.newRow;
    if (wasShown && isShown) {
        const FileEntry entry = m_tree.folder(directory).at(to);
        if (from != to) {
            // `to` counts rows without the moved one; the model's destination counts them with it.
            beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
            // For example, moving row 1 to 3: QList::move leaves the entry at index 3, while the
            // model was told destination 4.
            m_entries.move(from, to);
            endMoveRows();
        }
        // The entry is replaced even when it did not move, so an in-place rename or recolour still
        // repaints its row.
        m_entries[to] = entry;
        emit dataChanged(index(int(to)), index(int(to)));
    } else if (wasShown) {
        beginRemoveRows({}, int(from), int(from));
        m_entries.removeAt(from);
        endRemoveRows();
    } else if (isShown) {
        beginInsertRows({}, int(to), int(to));
        m_entries.insert(to, m_tree.folder(directory).at(to));
        endInsertRows();
    }
    // A folder row's count and glyph follow its entries.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {SubtitleRole, IsOpenFolderRole});
}

int FolderContentsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderContentsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileSystemModel &entry = *m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entryTitle(entry);
    case SubtitleRole: {
        if (!entry.isFolder())
            return formatFileSize(entry.size.value_or(0));
        // A folder's count is not kept in the row; it is looked up in the tree by the folder's
        // path each time. A count of 0 gives an empty subtitle.
        const qsizetype count = m_tree.count(folderPathOf(entry));
        if (count == 0)
            return QString();
        // counted gets the number and two localised labels, both with "öğe" as their default text.
        const AppLocale locale;
        return Formating().counted(count, locale.getLang(QStringLiteral("öğe"), QStringLiteral("L800")),
                                   locale.getLang(QStringLiteral("öğe"), QStringLiteral("L633")));
    }
    case IdRole:
        return entry.id.value_or(QString());
    case IsFolderRole:
        return entry.isFolder();
    case IsOpenFolderRole:
        return entry.isFolder() && m_tree.count(folderPathOf(entry)) > 0;
    case LocationRole:
        return entry.location.value_or(QString());
    case ColorRole:
        // Entries without a colour take the record's default folder colour, read as an ARGB value.
        return QColor::fromRgba(entry.color.value_or(FileSystemModel::defaultFolderColor));
    default:
        return {};
    }
}

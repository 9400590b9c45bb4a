/*
 * Keeps each folder's entries as a list sorted in view order, plus an index by id, and keeps the
 * two in step. replaceAll rebuilds both and sorts each folder once. apply removes an entry's old
 * instance and inserts the new one by binary search, reporting the old and new rows to its caller.
 */
#include "documents/file_tree.h"

#include "records/file_system_model.h"
#include "utils/name_order.h"

#include <algorithm>

namespace {

// Entries without a directory count as the empty path.
const QString &directoryOf(const FileSystemModel &entry)
{
    static const QString none;
    return entry.directory ? *entry.directory : none;
}

bool entryLess(const FileEntry &a, const FileEntry &b)
{
    return FileTree::inViewOrder(*a, *b);
}

} // namespace

FileTree::FileTree(QString root) : m_root(std::move(root)) {}

bool FileTree::holds(const QString &directory) const
{
    // The '/' check keeps out a sibling that only shares the prefix: with root '/a', '/a/b' is
    // held but '/ab' is not.
    return directory == m_root || (directory.size() > m_root.size() && directory.startsWith(m_root) &&
                                   directory.at(m_root.size()) == QLatin1Char('/'));
}

bool FileTree::inViewOrder(const FileSystemModel &a, const FileSystemModel &b)
{
    const bool aFolder = a.isFolder();
    if (aFolder != b.isFolder())
        return aFolder;
    // Missing names compare as empty strings.
    return NameOrder::compare(a.name.value_or(QString()), b.name.value_or(QString())) < 0;
}

void FileTree::replaceAll(const QList<FileEntry> &entries)
{
    m_folders.clear();
    m_byId.clear();
    m_byId.reserve(entries.size());
    for (const FileEntry &entry : entries) {
        if (!entry->id || !holds(directoryOf(*entry)))
            continue;
        // A later entry with the same id takes the earlier one's place, so its folder list holds
        // only the newest instance.
        if (const FileEntry old = m_byId.value(*entry->id))
            m_folders[directoryOf(*old)].removeOne(old);
        m_byId.insert(*entry->id, entry);
        m_folders[directoryOf(*entry)].append(entry);
    }
    // A stable sort keeps the input order among entries that compare equal.
    for (QList<FileEntry> &folder : m_folders)
        std::stable_sort(folder.begin(), folder.end(), entryLess);
}

FileTree::Change FileTree::apply(const FileEntry &entry)
{
    Change change;
    if (!entry->id)
        return change;
    if (const FileEntry old = m_byId.value(*entry->id)) {
        change.oldDirectory = directoryOf(*old);
        change.oldRow = remove(old);
        m_byId.remove(*entry->id);
    }
    const QString &directory = directoryOf(*entry);
    // Trash entries are dropped even when the root holds the trash path, so a deletion reports
    // only a removal.
    if (directory != kTrash && holds(directory)) {
        m_byId.insert(*entry->id, entry);
        change.newDirectory = directory;
        change.newRow = insert(entry);
    }
    return change;
}

const QList<FileEntry> &FileTree::folder(const QString &path) const
{
    static const QList<FileEntry> empty;
    const auto it = m_folders.constFind(path);
    return it == m_folders.cend() ? empty : *it;
}

qsizetype FileTree::insert(const FileEntry &entry)
{
    QList<FileEntry> &folder = m_folders[directoryOf(*entry)];
    // upper_bound places a new entry after the equal ones; e.g. a second file named 'b' goes
    // behind the first.
    const auto at = std::upper_bound(folder.begin(), folder.end(), entry, entryLess);
    const qsizetype row = at - folder.begin();
    folder.insert(row, entry);
    return row;
}

qsizetype FileTree::remove(const FileEntry &entry)
{
    const auto it = m_folders.find(directoryOf(*entry));
    if (it == m_folders.end())
        return -1;
    QList<FileEntry> &folder = *it;
    // Entries of the same kind and name sit together; the one with this exact instance is removed.
    auto at = std::lower_bound(folder.begin(), folder.end(), entry, entryLess);
    while (at != folder.end() && *at != entry)
        ++at;
    if (at == folder.end())
        return -1;
    const qsizetype row = at - folder.begin();
    folder.removeAt(row);
    // An emptied folder loses its key, so folder() returns the shared empty list for it.
    if (folder.isEmpty())
        m_folders.erase(it);
    return row;
}

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

struct FileSystemModel;

// An entry as listed or pushed. Pushed entries are shared with every open explorer: never changed.
using FileEntry = std::shared_ptr<const FileSystemModel>;

// The entries of one folder tree below a root, kept per folder in view order (folders first, then by
// name in the language's alphabet) and indexed by folder path and by "_id". Only entries at or below the
// root are kept; deleted entries (directory "/_trash") are dropped.
class FileTree
{
public:
    static inline const QString kTrash = QStringLiteral("/_trash");

    // Where an entry left and where it went by one `apply`; -1 rows where it was or is not kept.
    struct Change
    {
        QString oldDirectory;
        qsizetype oldRow = -1;
        QString newDirectory;
        qsizetype newRow = -1;
    };

    explicit FileTree(QString root);

    const QString &root() const { return m_root; }
    // True for the root itself and every path below it.
    bool holds(const QString &directory) const;

    // Replaces every entry by `entries` (those outside the root are left out).
    void replaceAll(const QList<FileEntry> &entries);
    // Replaces the entry of the same "_id", adds it when new, or removes it when it was deleted or
    // moved out of the root. An entry without an "_id" changes nothing.
    Change apply(const FileEntry &entry);

    // The entries whose directory is `path`, in view order.
    const QList<FileEntry> &folder(const QString &path) const;
    qsizetype count(const QString &path) const { return folder(path).size(); }
    FileEntry byId(const QString &id) const { return m_byId.value(id); }
    qsizetype size() const { return m_byId.size(); }

    // Folders before files, then by name in the language's alphabet (NameOrder).
    static bool inViewOrder(const FileSystemModel &a, const FileSystemModel &b);

private:
    qsizetype insert(const FileEntry &entry);
    qsizetype remove(const FileEntry &entry);

    QString m_root;
    QHash<QString, QList<FileEntry>> m_folders;
    QHash<QString, FileEntry> m_byId;
};

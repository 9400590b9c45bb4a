#pragma once

#include "store/condition.h"

#include <optional>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class RequestContext;
class StoreTransaction;

// The caller's company's tree of folders and files: "filesystem" records unique by
// (directory, name), in the record's camel-case shape. A removed entry stays as a record with
// "directory" "/_trash" and its former folder kept in a private member. Files carry a download
// address built on their key, which never changes, and a private blob name.
class FileTree
{
public:
    static inline const QString Collection = QStringLiteral("filesystem");
    static inline const QString FolderType = QStringLiteral("inode/directory");

    explicit FileTree(RequestContext &ctx) : m_ctx(ctx) {}

    // The live entry name in directory.
    std::optional<QJsonObject> entry(const QString &directory, const QString &name);
    // The live entry with key.
    std::optional<QJsonObject> entryByKey(const QString &key);
    // True for the root and for live folders.
    bool isFolder(const QString &path);
    // Every live entry below the folder at path, at any depth.
    QList<QJsonObject> descendants(const QString &path);

    // Stores a new entry with a fresh key and stamps; a file also gets its download address.
    QJsonObject create(QJsonObject entry);
    // Stores a changed entry with a new revision and the change stamps.
    void save(QJsonObject &entry);
    // The entry as it leaves the service.
    QJsonObject present(const QJsonObject &entry) const;

    // New entries, to be stored with create().
    static QJsonObject folderEntry(const QString &directory, const QString &name);
    static QJsonObject fileEntry(const QString &directory, const QString &name, qint64 size,
                                 const QString &mimeType, const QString &blob);
    static bool isFolderEntry(const QJsonObject &entry);
    // The entries directly in root or, when recursive, at any depth below it.
    static Condition listing(const QString &root, bool recursive);
    // The file whose download address holds token, from any company (named in domain); nothing
    // when there is none or it has been removed.
    static std::optional<QJsonObject> fileByToken(StoreTransaction &transaction, const QString &token,
                                                  QString *domain);
    // Private members, removed before an entry leaves the service.
    static void hidePrivate(QJsonObject &entry);
    static QString blobOf(const QJsonObject &entry);
    static void markRemoved(QJsonObject &entry);

private:
    QList<QJsonObject> select(const Condition &condition, int limit);
    QString locationFor(const QString &key, const QString &name) const;

    RequestContext &m_ctx;
};

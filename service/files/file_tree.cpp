/*
 * Keeps one company's virtual file tree as "filesystem" records, working through the request
 * context's transaction and domain. create stamps a new entry and gives a file a download address
 * and a row in a domain-less index that maps its key to the company; it then writes through save,
 * which also handles later changes with a new revision and change stamps. Lookups build Conditions
 * and page through select. markRemoved only rewrites an entry's folder to the trash, and
 * entryByKey, recursive listing and fileByToken then leave out the trashed record.
 */
#include "files/file_tree.h"

#include "files/path_rules.h"
#include "protocol/request_context.h"
#include "random_key.h"
#include "service.h"
#include "store/record_store.h"
#include "utils/clock.h"

#include <QUrl>

namespace {

// Download addresses are answered without a token, so their keys are looked up across
// companies in this index (outside every company) before the company's own record is read.
const QString LocationIndex = QStringLiteral("file_locations");
const QString IndexDomain = QStringLiteral(""); // empty, never null: no company has it

const QString BlobMember = QStringLiteral("blob");
const QString RemovedFromMember = QStringLiteral("removedFrom");

constexpr int SelectBatch = 500;

} // namespace

std::optional<QJsonObject> FileTree::entry(const QString &directory, const QString &name)
{
    static const Condition byPlace =
        Condition::parse(QStringLiteral("r.directory == @dir AND r.name == @name"));
    // A limit of 1 is enough because an entry is unique by directory and name.
    const QList<QJsonObject> found = select(byPlace.bound({{"dir", directory}, {"name", name}}), 1);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<QJsonObject> FileTree::entryByKey(const QString &key)
{
    std::optional<QJsonObject> stored = m_ctx.transaction().get({m_ctx.domain(), Collection, key});
    // A read by key skips every condition, so a trashed record has to be filtered out here.
    if (!stored || stored->value("directory").toString() == PathRules::Trash)
        return std::nullopt;
    return stored;
}

bool FileTree::isFolder(const QString &path)
{
    // The root has no record of its own.
    if (path == PathRules::Root)
        return true;
    const auto [directory, name] = PathRules::split(path);
    const std::optional<QJsonObject> found = entry(directory, name);
    return found && isFolderEntry(*found);
}

QList<QJsonObject> FileTree::descendants(const QString &path)
{
    return select(listing(path, true), std::numeric_limits<int>::max());
}

QJsonObject FileTree::create(QJsonObject entry)
{
    const QString key = RandomKey::make();
    const qint64 now = Clock::nowMs();
    // "_id" joins the collection and the key, for example "filesystem/k".
    entry.insert("_id", Collection + u'/' + key);
    entry.insert("_key", key);
    entry.insert("createdAt", now);
    entry.insert("createdBy", m_ctx.userId());
    // Folders get no address and no index row, so fileByToken never finds a folder.
    if (!isFolderEntry(entry)) {
        entry.insert("location", locationFor(key, entry.value("name").toString()));
        // The index row sits in IndexDomain so that fileByToken can find the company from the
        // token alone.
        m_ctx.transaction().put({IndexDomain, LocationIndex, key}, {{"domain", m_ctx.domain()}});
    }
    // Going through save also gives the new entry its first "_rev" and update stamps.
    save(entry);
    return entry;
}

void FileTree::save(QJsonObject &entry)
{
    entry.insert("_rev", RandomKey::make());
    entry.insert("updatedAt", Clock::nowMs());
    entry.insert("updatedBy", m_ctx.userId());
    m_ctx.transaction().put({m_ctx.domain(), Collection, entry.value("_key").toString()}, entry);
}

QJsonObject FileTree::present(const QJsonObject &entry) const
{
    return m_ctx.service().present(Collection, entry);
}

QJsonObject FileTree::folderEntry(const QString &directory, const QString &name)
{
    return {{"name", name}, {"directory", directory}, {"size", 0}, {"mimetype", FolderType}};
}

QJsonObject FileTree::fileEntry(const QString &directory, const QString &name, qint64 size,
                                const QString &mimeType, const QString &blob)
{
    return {
        {"name", name}, {"directory", directory}, {"size", size}, {"mimetype", mimeType}, {BlobMember, blob}};
}

bool FileTree::isFolderEntry(const QJsonObject &entry)
{
    return entry.value("mimetype").toString() == FolderType;
}

Condition FileTree::listing(const QString &root, bool recursive)
{
    if (!recursive) {
        static const Condition direct = Condition::parse(QStringLiteral("r.directory == @root"));
        return direct.bound({{"root", root}});
    }
    // Below root means a folder path that starts with root and "/": the texts from that prefix
    // up to (not including) the prefix with its "/" raised to the next character, "0".
    static const Condition subtree = Condition::parse(
        QStringLiteral("(r.directory == @root OR (r.directory >= @from AND r.directory < @to)) "
                       "AND r.directory != @trash"));
    // For root "/a" the range is "/a/" up to "/a0", which holds "/a/b" and "/a/b/c" but not "/ab";
    // for the root itself, chopping "/" leaves "" and the range is "/" up to "0".
    const QString from = root == PathRules::Root ? root : root + u'/';
    const QString to = from.chopped(1) + u'0';
    return subtree.bound({{"root", root}, {"from", from}, {"to", to}, {"trash", PathRules::Trash}});
}

std::optional<QJsonObject> FileTree::fileByToken(StoreTransaction &transaction, const QString &token,
                                                 QString *domain)
{
    // The token is the file's key, because the download address is built from the key.
    const std::optional<QJsonObject> index = transaction.get({IndexDomain, LocationIndex, token});
    if (!index)
        return std::nullopt;
    *domain = index->value("domain").toString();
    std::optional<QJsonObject> file = transaction.get({*domain, Collection, token});
    if (!file || file->value("directory").toString() == PathRules::Trash)
        return std::nullopt;
    return file;
}

void FileTree::hidePrivate(QJsonObject &entry)
{
    entry.remove(BlobMember);
    entry.remove(RemovedFromMember);
}

QString FileTree::blobOf(const QJsonObject &entry)
{
    return entry.value(BlobMember).toString();
}

void FileTree::markRemoved(QJsonObject &entry)
{
    // The former folder is kept in removedFrom, and the directory becomes the trash, so listings
    // by folder no longer see the entry.
    entry.insert(RemovedFromMember, entry.value("directory"));
    entry.insert("directory", PathRules::Trash);
}

QList<QJsonObject> FileTree::select(const Condition &condition, int limit)
{
    QList<QJsonObject> found;
    qint64 after = 0;
    // Pages of at most SelectBatch records each, resuming after the last seq seen; with an
    // unlimited limit every page asks for 500 until hasMore is false.
    for (;;) {
        const RecordSlice slice = m_ctx.transaction().select(
            m_ctx.domain(), Collection, &condition, after, std::min(limit - int(found.size()), SelectBatch));
        for (const StoredRecord &record : slice.records)
            found.append(record.document);
        if (!slice.hasMore || found.size() >= limit)
            return found;
        after = slice.records.last().seq;
    }
}

QString FileTree::locationFor(const QString &key, const QString &name) const
{
    const QString base = m_ctx.service().publicUrl().toString(QUrl::StripTrailingSlash);
    return base + QStringLiteral("/files/") + key + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

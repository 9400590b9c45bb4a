/*
 * Runs the file-store actions, the colour-only record writer of the file tree's collection, and
 * the download route. Each change checks the write permission of the paths it touches before
 * anything else. It then takes the company's lock through changingTree before reading the tree,
 * saves entries through FileTree, and pushes the changed ones. A name that is already taken
 * returns a file_exists answer rather than throwing, and nothing is stored. Moving or removing a
 * folder also rewrites or marks every entry beneath it.
 */
#include "files/file_actions.h"

#include "accounts/write_permissions.h"
#include "files/blob_store.h"
#include "files/file_download_route.h"
#include "files/file_tree.h"
#include "files/file_types.h"
#include "files/path_rules.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/page_source.h"
#include "store/record_writer.h"

#include <cmath>

namespace {

[[noreturn]] void notFound(const QString &what)
{
    // The message carries the entry or folder named, such as its path.
    throw ServiceError(ErrorCode::NotFound, QStringLiteral("%1 is not there").arg(what));
}

QString textMember(const QJsonObject &data, const QString &member)
{
    // A member that is absent or is not a text is refused through badRequest.
    const QJsonValue value = data.value(member);
    if (!value.isString())
        badRequest(QStringLiteral("\"%1\" must be a text").arg(member));
    return value.toString();
}

bool isAbsent(const QJsonValue &value)
{
    // A missing member and a null member are treated alike as not given.
    return value.isUndefined() || value.isNull();
}

// A colour is one ARGB integer.
std::optional<QJsonValue> colourOf(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    const double number = value.toDouble(-1);
    if (number < 0 || number > 0xFFFFFFFFu || number != std::floor(number))
        badRequest(QStringLiteral("\"color\" must be an ARGB integer"));
    return QJsonValue(qint64(number));
}

// The answer for a taken place. It carries the entry's download address, so that a client that
// stores the same file again under the same name (pictures are named by their digest) can use it.
QJsonObject fileExists(const QJsonObject &existing)
{
    // The "error" text joins the code and the message with a bar, and "error_code" repeats the
    // code alone.
    QJsonObject reply{
        {"error", ErrorCode::FileExists + QStringLiteral("|an entry of this name is already there")},
        {"error_code", ErrorCode::FileExists}};
    if (existing.contains("location"))
        reply.insert("location", existing.value("location"));
    return reply;
}

void pushChanged(RequestContext &ctx, const QJsonArray &changed)
{
    // One changed entry is pushed as an object, several as one array.
    ctx.push(FileTree::Collection, changed.size() == 1 ? changed.first() : QJsonValue(changed));
}

// Throws "forbidden" unless the caller may change the file store at path.
void requireFileWrite(RequestContext &ctx, const QString &path,
                      WritePermissions::FileOp op = WritePermissions::FileOp::Change)
{
    // fileWrite maps the path, and whether the write adds or changes, onto one of the file writes
    // of the permission table.
    WritePermissions::require(ctx, WritePermissions::fileWrite(path, op));
}

// The company's file tree for a change: the company's lock is taken first, so that what the
// change reads (a name is free, a folder is there) still holds when it commits, also against a
// change through another instance.
FileTree changingTree(RequestContext &ctx)
{
    // The lock must come before the tree is built and read; otherwise a check such as "the name is
    // free" could be outdated by commit.
    DomainLock::take(ctx.transaction(), ctx.domain());
    return FileTree(ctx);
}

void requireFolder(FileTree &tree, const QString &path)
{
    if (!tree.isFolder(path))
        notFound(QStringLiteral("the folder %1").arg(path));
}

QJsonValue makeFolder(RequestContext &ctx, const QJsonObject &data)
{
    const QString directory = textMember(data, "directory");
    const QString name = textMember(data, "name");
    // Creating a folder is checked as an add at the new folder's own path, before the lock and any
    // read.
    requireFileWrite(ctx, PathRules::entryPath(directory, name), WritePermissions::FileOp::Add);
    QJsonValue colour = data.value("color");
    // The colour may come at the top level or inside "fields"; a top-level colour wins.
    if (isAbsent(colour))
        colour = data.value("fields").toObject().value("color");
    const std::optional<QJsonValue> argb = colourOf(colour);

    FileTree tree = changingTree(ctx);
    requireFolder(tree, directory);
    if (const std::optional<QJsonObject> existing = tree.entry(directory, name))
        return fileExists(*existing);
    QJsonObject folder = FileTree::folderEntry(directory, name);
    if (argb)
        folder.insert("color", *argb);
    // The entry returned by create is the one pushed and presented.
    folder = tree.create(folder);
    ctx.push(FileTree::Collection, folder);
    return tree.present(folder);
}

Reply listFolder(RequestContext &ctx, const QJsonObject &data)
{
    const QString directory = textMember(data, "directory");
    PathRules::checkLivePath(directory);
    const QJsonValue recursive = data.value("recursive");
    // A list request takes the bare "not_found" as an empty list.
    if (!FileTree(ctx).isFolder(directory))
        throw ServiceError(ErrorCode::NotFound, QString());
    // "recursive" counts when it is the boolean true or the text "true"; anything else lists one
    // level.
    auto source = std::make_shared<QueryPageSource>(
        FileTree::Collection,
        FileTree::listing(directory, recursive.toString() == u"true" || recursive.toBool()));
    // Pages are served through the cursor registry with the configured page size, without a "data"
    // wrapper.
    return ctx.service().cursors().firstPage(ctx, std::move(source), ctx.service().config().pageSize, false);
}

QJsonValue moveEntry(RequestContext &ctx, const QJsonObject &data)
{
    const QString directory = textMember(data, "directory");
    const QString name = textMember(data, "name");
    const QString target = textMember(data, "target_directory");
    // Without "new_name" the entry keeps its name, so a move is a rename only when it is given.
    const QString newName = isAbsent(data.value("new_name")) ? name : textMember(data, "new_name");
    const QString from = PathRules::entryPath(directory, name);
    const QString to = PathRules::entryPath(target, newName);
    // A move needs the change permission at its source and the add permission at its destination;
    // moving from /projects to /accounts needs the keys of both areas.
    requireFileWrite(ctx, from);
    requireFileWrite(ctx, to, WritePermissions::FileOp::Add);

    FileTree tree = changingTree(ctx);
    std::optional<QJsonObject> moved = tree.entry(directory, name);
    if (!moved)
        notFound(from);
    requireFolder(tree, target);
    const bool isFolder = FileTree::isFolderEntry(*moved);
    // A folder may not be moved into its own path or any path under it.
    if (isFolder && PathRules::isWithin(target, from))
        badRequest(QStringLiteral("a folder cannot move into itself or one of its subfolders"));
    if (const std::optional<QJsonObject> existing = tree.entry(target, newName))
        return fileExists(*existing);

    // Descendants are read while the folder still has its old path, before the moved entry is
    // saved.
    QList<QJsonObject> descendants = isFolder ? tree.descendants(from) : QList<QJsonObject>();
    moved->insert("directory", target);
    moved->insert("name", newName);
    tree.save(*moved);
    QJsonArray changed{*moved};
    for (QJsonObject &entry : descendants) {
        // Each descendant's directory is rebased from the old folder path to the new one, so the
        // subtree follows the folder.
        entry.insert("directory", PathRules::rebase(entry.value("directory").toString(), from, to));
        tree.save(entry);
        changed.append(entry);
    }
    pushChanged(ctx, changed);
    return tree.present(*moved);
}

QJsonValue removeEntry(RequestContext &ctx, const QJsonObject &data)
{
    const QString directory = textMember(data, "directory");
    const QString name = textMember(data, "name");
    const QString path = PathRules::entryPath(directory, name);
    requireFileWrite(ctx, path);

    FileTree tree = changingTree(ctx);
    const std::optional<QJsonObject> removed = tree.entry(directory, name);
    if (!removed)
        notFound(path);
    // Removal marks entries removed and saves them rather than deleting them; for a folder every
    // descendant is marked too. The reply presents the named entry itself.
    QList<QJsonObject> entries{*removed};
    if (FileTree::isFolderEntry(*removed))
        entries += tree.descendants(path);
    QJsonArray changed;
    for (QJsonObject &entry : entries) {
        FileTree::markRemoved(entry);
        tree.save(entry);
        changed.append(entry);
    }
    pushChanged(ctx, changed);
    return tree.present(entries.first());
}

QJsonValue storeFile(RequestContext &ctx, const QJsonObject &data, const QByteArray &content)
{
    const QString directory = textMember(data, "directory");
    const QString name = textMember(data, "name");
    requireFileWrite(ctx, PathRules::entryPath(directory, name), WritePermissions::FileOp::Add);
    // The size cap, shared by form uploads and Base64, is checked before the lock is taken and
    // anything is written.
    const qint64 cap = ctx.service().config().maxFileBytes;
    if (content.size() > cap)
        throw ServiceError(ErrorCode::TooLarge, QStringLiteral("a file may hold at most %1 bytes").arg(cap));

    FileTree tree = changingTree(ctx);
    requireFolder(tree, directory);
    if (const std::optional<QJsonObject> existing = tree.entry(directory, name))
        return fileExists(*existing);
    // The content is written as part of the transaction, so it is not kept if the transaction does
    // not commit. The stored type is detected from the name and the content.
    const QString blob = ctx.blobs().write(ctx.transaction(), ctx.domain(), content);
    const QJsonObject file = tree.create(
        FileTree::fileEntry(directory, name, content.size(), FileTypes::detect(name, content), blob));
    ctx.push(FileTree::Collection, file);
    return tree.present(file);
}

// The type a client names in "mimetype" is not used: it is derived from the name and content.
QJsonValue putFile(RequestContext &ctx, const QJsonObject &data)
{
    // The upload form must carry its content in the file field named "file".
    const auto file = ctx.files().constFind(QStringLiteral("file"));
    if (file == ctx.files().constEnd())
        badRequest(QStringLiteral("the form has no file field data[file]"));
    return storeFile(ctx, data, *file);
}

QJsonValue putBase64(RequestContext &ctx, const QJsonObject &data)
{
    // Any character outside Base64 makes decoding fail instead of being skipped; text outside
    // Latin-1 turns into '?' and fails the same way.
    const QByteArray encoded = textMember(data, "base64").toLatin1();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        badRequest(QStringLiteral("\"base64\" is not Base64"));
    return storeFile(ctx, data, *decoded);
}

// "record.new" on "filesystem": entries are made and moved by the fs actions; a record may only
// change the colour of an existing entry.
QJsonValue recolour(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonObject record = data.value("record").toObject();
    // Only an "_id" of the form "<collection>/<key>" names an existing entry; a record without one
    // is refused, because new entries come only from the fs actions.
    const QString prefix = FileTree::Collection + u'/';
    const QString id = record.value("_id").toString();
    if (!id.startsWith(prefix))
        badRequest(QStringLiteral("only the colour of an existing entry can be changed here"));
    const std::optional<QJsonValue> argb = colourOf(record.value("color"));
    if (!argb)
        badRequest(QStringLiteral("\"color\" is missing"));

    FileTree tree = changingTree(ctx);
    std::optional<QJsonObject> entry = tree.entryByKey(id.mid(prefix.size()));
    if (!entry)
        notFound(id);
    // The permission check waits until the entry is found, because the path comes from the stored
    // entry; a colour change counts as a change, not an add.
    requireFileWrite(ctx,
                     PathRules::join(entry->value("directory").toString(), entry->value("name").toString()));
    // The sent record's revision is checked against the stored entry before the colour is
    // replaced.
    RecordWriter::requireRevision(record, *entry);
    entry->insert("color", *argb);
    tree.save(*entry);
    ctx.push(FileTree::Collection, *entry);
    return tree.present(*entry);
}

} // namespace

void registerFileActions(ActionRegistry &registry)
{
    registry.addAction(QStringLiteral("fs.mkdir"), &makeFolder);
    // fs.ls is registered as a read with a plain reply, unlike the change actions above it.
    registry.addAction(QStringLiteral("fs.ls"), &listFolder, Access::Token, ReplyShape::Plain, Effect::Reads);
    registry.addAction(QStringLiteral("fs.mv"), &moveEntry);
    registry.addAction(QStringLiteral("fs.rm"), &removeEntry);
    registry.addAction(QStringLiteral("fs.put"), &putFile);
    registry.addAction(QStringLiteral("fs.base64"), &putBase64);
    registry.setRecordWriter(FileTree::Collection, &recolour);
    CollectionPolicy policy;
    // Records of the file tree's collection are presented through hidePrivate.
    policy.present = &FileTree::hidePrivate;
    registry.setPolicy(FileTree::Collection, std::move(policy));
    // Stored files are downloaded under the /files/ address by serveFile.
    registry.addRoute(QStringLiteral("/files/"), &serveFile);
}

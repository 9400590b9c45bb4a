/*
 * Stores file contents as files in a "files" folder under the data directory, each named by a
 * fresh random key. write creates the folder with owner-only permissions on first use and writes
 * through QSaveFile, so a partly written file never appears under its name. It also registers
 * removal of the file in case the transaction rolls back. read refuses any name outside
 * BlobStore's own pattern before touching the disk.
 */
#include "files/blob_store.h"

#include "protocol/service_error.h"
#include "random_key.h"
#include "store/record_store.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcBlobs, "corvana.files")

bool BlobStore::isOwnName(const QString &name)
{
    // One to 64 letters, digits, "_" or "-": no "/" or ".", so a name cannot reach outside the
    // folder.
    static const QRegularExpression ownName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return ownName.match(name).hasMatch();
}

FolderBlobStore::FolderBlobStore(const QString &dataDir)
    : m_dir(QDir(dataDir).filePath(QStringLiteral("files")))
{}

// The folder holds every company's contents: their names are random and read only through
// the company's own records.
QString FolderBlobStore::write(StoreTransaction &transaction, const QString &, const QByteArray &content)
{
    const QDir dir(m_dir);
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            throw ServiceError(ErrorCode::Internal, QStringLiteral("the file could not be stored"));
        QFile::setPermissions(m_dir,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString name = RandomKey::make();
    const QString path = dir.filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcBlobs) << "cannot write a stored file:" << file.errorString();
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the file could not be stored"));
    }
    // If the surrounding transaction rolls back, no record names this file, so it is deleted.
    transaction.atRollback([path] { QFile::remove(path); });
    return name;
}

std::optional<QByteArray> FolderBlobStore::read(const QString &, const QString &name)
{
    if (!isOwnName(name))
        return std::nullopt;
    QFile file(QDir(m_dir).filePath(name));
    // A missing or unreadable file gives nothing, which the download route answers with 404.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

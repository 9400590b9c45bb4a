/*
 * Keeps file contents as single files in the "files" folder of the data folder, each under a new
 * random name. write creates the folder on first use, readable only by its owner, and writes
 * through QSaveFile, so a failed write leaves no partial file. read accepts only names of the
 * store's own form and answers nothing for any other name and for a file it cannot open.
 */
#include "files/blob_store.h"

#include "random_key.h"
#include "protocol/service_error.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcBlobs, "corvana.files")

BlobStore::BlobStore(const QString &dataDir) : m_dir(QDir(dataDir).filePath(QStringLiteral("files"))) {}

QString BlobStore::write(const QByteArray &content) const
{
    if (!m_dir.exists()) {
        if (!m_dir.mkpath(QStringLiteral(".")))
            throw ServiceError(ErrorCode::Internal, QStringLiteral("the file could not be stored"));
        QFile::setPermissions(m_dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString name = RandomKey::make();
    QSaveFile file(m_dir.filePath(name));
    // A short write or a failed commit throws "internal"; QSaveFile keeps the target file absent
    // until commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcBlobs) << "cannot write a stored file:" << file.errorString();
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the file could not be stored"));
    }
    return name;
}

std::optional<QByteArray> BlobStore::read(const QString &name) const
{
    // Only names of the form this store gives are read.
    static const QRegularExpression ownName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // The pattern allows no slash or dot, so a name cannot point outside the folder.
    if (!ownName.match(name).hasMatch())
        return std::nullopt;
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

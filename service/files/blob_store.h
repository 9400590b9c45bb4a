#pragma once

#include <optional>
#include <QByteArray>
#include <QDir>
#include <QString>

// The contents of stored files: one file per upload in the folder "files" of the data folder,
// named by a random text. No text from a client ever becomes part of a path here.
class BlobStore
{
public:
    explicit BlobStore(const QString &dataDir);

    // Writes content under a new random name and answers that name. Throws ServiceError
    // "internal" when it cannot be written.
    QString write(const QByteArray &content) const;
    // The content stored under name; nothing when there is none.
    std::optional<QByteArray> read(const QString &name) const;
    QString folder() const { return m_dir.path(); }

private:
    QDir m_dir;
};

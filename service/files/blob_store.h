#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

class StoreTransaction;

// The contents of stored files, each under a random name that this store gives and that only
// the file's own record holds (no text from a client ever becomes part of a name here). A
// content belongs to one company and is read only for it.
class BlobStore
{
public:
    virtual ~BlobStore() = default;

    // Stores content for domain under a new name as part of transaction, and answers that name:
    // should the transaction not commit, the content is not kept. Throws ServiceError "internal"
    // when it cannot be stored.
    virtual QString write(StoreTransaction &transaction, const QString &domain,
                          const QByteArray &content) = 0;
    // The content stored under name for domain; nothing when there is none.
    virtual std::optional<QByteArray> read(const QString &domain, const QString &name) = 0;

    // Whether name has the form this store gives.
    static bool isOwnName(const QString &name);
};

// One file per content in the folder "files" of the data folder (one instance). A file written
// for a transaction that does not commit is removed again.
class FolderBlobStore : public BlobStore
{
public:
    explicit FolderBlobStore(const QString &dataDir);

    QString write(StoreTransaction &transaction, const QString &domain, const QByteArray &content) override;
    std::optional<QByteArray> read(const QString &domain, const QString &name) override;

private:
    QString m_dir;
};

#pragma once

#include "server/form_data.h"
#include "server/request_call.h"

#include <QFuture>
#include <QJsonObject>

class QObject;

// The file-store requests. Entries are addressed by a directory path and a name. Each takes its
// caller's context first and returns a completion that finishes once the answer has been handled.
// An entry of the same name already being there ("file_exists") is a success for creating a folder,
// moving and removing.

// Lists a folder: data {"directory", "recursive"}, every member a text. An unknown folder gives an
// empty list.
class FsLs
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                      const QJsonObject &data) const;
};

// Creates a folder: data {"directory" (the parent), "name"}.
class FsMkDir
{
public:
    QFuture<void> run(QObject *context, const QJsonObject &data, ErrorCallback onError,
                      ObjectCallback onSuccess) const;
};

// Stores a file given as Base64 text. `onSuccess` receives the file's download address; when the same
// file is already stored under that name, the address of the stored one.
class FsBase64
{
public:
    QFuture<void> run(QObject *context, const QString &base64, const QString &directory, const QString &name,
                      ErrorCallback onError, TextCallback onSuccess) const;
};

// Moves an entry into `targetDirectory`, renaming it when `newName` is not empty. A rename is a move
// into the entry's own directory.
class FsMv
{
public:
    QFuture<void> run(QObject *context, const QString &directory, const QString &name, ErrorCallback onError,
                      ObjectCallback onSuccess, const QString &targetDirectory,
                      const QString &newName = QString()) const;
};

// Uploads a file as a multipart form, reporting progress as (bytes sent, bytes total). `onSuccess`
// receives the reply object, or the text "file_exists" when an entry of that name is there.
class FsPut
{
public:
    static inline const QString kFileExists = QStringLiteral("file_exists");

    // The upload form of the local file `filePath`, to be stored as `name` in `directory`.
    static FormData form(const QString &filePath, const QString &directory, const QString &name);

    QFuture<void> run(QObject *context, const FormData &formData, ErrorCallback onError,
                      ProgressCallback onProgress,
                      std::function<void(const QJsonValue &reply)> onSuccess) const;
};

// Removes an entry.
class FsRm
{
public:
    QFuture<void> run(QObject *context, const QString &directory, const QString &name, ErrorCallback onError,
                      ObjectCallback onSuccess) const;
};

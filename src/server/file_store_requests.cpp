/*
 * Builds the data of each file-store action, sends it through server().run and returns the future
 * of a RequestCall started with the caller's error callback. Replies of the single-entry actions
 * go through handleEntryReply. runEntryAction wraps it for mkdir, mv and rm, while FsBase64 and
 * FsPut read their own result from the reply. Listing is handed to the paged list request instead.
 * An upload is built first as a FormData with FsPut::form, and that form is then passed to
 * FsPut::run.
 */
#include "server/file_store_requests.h"

#include "server/paged_list_request.h"
#include "server/server.h"

namespace {

// Compares the reply's "error_code" member with the text "file_exists"; a reply without that
// member never matches.
bool isFileExists(const QJsonObject &reply)
{
    return reply.value(QLatin1String("error_code")) == QJsonValue(FsPut::kFileExists);
}

// The reply handling of the single-entry requests: no object means a failure already reported; an
// error reply other than "file_exists" is shown. `onReply` decides on the remaining replies.
void handleEntryReply(const RunResult &result, RequestCall &call,
                      const std::function<void(const QJsonObject &reply, bool fileExists)> &onReply)
{
    const std::optional<QJsonObject> reply = parseResponse(result);
    if (!reply) {
        call.fail();
    } else if (isFileExists(*reply)) {
        onReply(*reply, true);
    } else if (reply->contains(QLatin1String("error"))) {
        RequestReport::showErrorReply(reply->value(QLatin1String("error")));
        call.fail();
    } else {
        onReply(*reply, false);
    }
}

// Sends one action; an existing entry counts as success.
QFuture<void> runEntryAction(QObject *context, const QString &action, const QJsonObject &data,
                             ErrorCallback onError, ObjectCallback onSuccess)
{
    auto call = RequestCall::start(std::move(onError));
    server().run(context, action, data, [call, onSuccess = std::move(onSuccess)](const RunResult &result) {
        call->guard([&] {
            // The file_exists flag is ignored here, so an entry already there reaches onSuccess
            // with its reply just like a fresh success.
            handleEntryReply(result, *call, [&](const QJsonObject &reply, bool) { onSuccess(reply); });
        });
    });
    return call->future();
}

QJsonObject entry(const QString &directory, const QString &name)
{
    return {{QStringLiteral("directory"), directory}, {QStringLiteral("name"), name}};
}

} // namespace

QFuture<void> FsLs::run(QObject *context, ErrorCallback onError, ListCallback onSuccess,
                        const QJsonObject &data) const
{
    // The request data is passed on unchanged to the paged list helper, which also does the reply
    // handling.
    return PagedListRequest::runWithTextMembers(context, QStringLiteral("fs.ls"), data, std::move(onError),
                                                std::move(onSuccess));
}

QFuture<void> FsMkDir::run(QObject *context, const QJsonObject &data, ErrorCallback onError,
                           ObjectCallback onSuccess) const
{
    return runEntryAction(context, QStringLiteral("fs.mkdir"), data, std::move(onError),
                          std::move(onSuccess));
}

QFuture<void> FsBase64::run(QObject *context, const QString &base64, const QString &directory,
                            const QString &name, ErrorCallback onError, TextCallback onSuccess) const
{
    // For example, directory "docs" and name "a.png" give {"directory":"docs","name":"a.png"}, and
    // the Base64 text is added next to them.
    QJsonObject data = entry(directory, name);
    data.insert(QLatin1String("base64"), base64);
    auto call = RequestCall::start(std::move(onError));
    server().run(context, QStringLiteral("fs.base64"), data,
                 [call, onSuccess = std::move(onSuccess)](const RunResult &result) {
                     call->guard([&] {
                         // A file stored before under this name ("file_exists") answers with its address too.
                         handleEntryReply(result, *call, [&](const QJsonObject &reply, bool) {
                             const QJsonValue location = reply.value(QLatin1String("location"));
                             // A reply without a text "location" fails the call, even when the
                             // service answered without an error.
                             if (!location.isString())
                                 call->fail();
                             else
                                 onSuccess(location.toString());
                         });
                     });
                 });
    return call->future();
}

QFuture<void> FsMv::run(QObject *context, const QString &directory, const QString &name,
                        ErrorCallback onError, ObjectCallback onSuccess, const QString &targetDirectory,
                        const QString &newName) const
{
    QJsonObject data = entry(directory, name);
    data.insert(QLatin1String("target_directory"), targetDirectory);
    // When newName is empty, "new_name" is left out and the entry keeps its name in the target
    // directory.
    if (!newName.isEmpty())
        data.insert(QLatin1String("new_name"), newName);
    return runEntryAction(context, QStringLiteral("fs.mv"), data, std::move(onError), std::move(onSuccess));
}

FormData FsPut::form(const QString &filePath, const QString &directory, const QString &name)
{
    FormData form;
    // The action and its data go as plain text fields, with the data members named in the
    // data[...] form. The file part is sent under `name` as its file name.
    form.addText(QStringLiteral("action"), QStringLiteral("fs.put"));
    form.addText(QStringLiteral("data[name]"), name);
    form.addText(QStringLiteral("data[directory]"), directory);
    form.addFile(QStringLiteral("data[file]"), filePath, name);
    form.addText(QStringLiteral("data[mimetype]"), QStringLiteral("text/plain"));
    return form;
}

QFuture<void> FsPut::run(QObject *context, const FormData &formData, ErrorCallback onError,
                         ProgressCallback onProgress,
                         std::function<void(const QJsonValue &reply)> onSuccess) const
{
    auto call = RequestCall::start(std::move(onError));
    server().run(context, formData, std::move(onProgress),
                 [call, onSuccess = std::move(onSuccess)](const RunResult &result) {
                     call->guard([&] {
                         handleEntryReply(result, *call, [&](const QJsonObject &reply, bool fileExists) {
                             // For file_exists, the bare text kFileExists is handed over instead
                             // of the reply. A caller can therefore tell the two cases apart by
                             // whether the value is a string or an object.
                             onSuccess(fileExists ? QJsonValue(kFileExists) : QJsonValue(reply));
                         });
                     });
                 });
    return call->future();
}

QFuture<void> FsRm::run(QObject *context, const QString &directory, const QString &name,
                        ErrorCallback onError, ObjectCallback onSuccess) const
{
    return runEntryAction(context, QStringLiteral("fs.rm"), entry(directory, name), std::move(onError),
                          std::move(onSuccess));
}
